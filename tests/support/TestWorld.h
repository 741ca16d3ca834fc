#pragma once
// Boots a headless engine for one test and steps fixed frames.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace testing_support {

class TestWorld : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_unique<engine::Engine>(engine::EngineConfig{}); }
    void TearDown() override { engine.reset(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->StepFixed();
    }
    // Steps whole frames until `seconds` of real time have passed.
    void StepSeconds(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        Step(frames);
    }
    engine::Engine& E() { return *engine; }

    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support

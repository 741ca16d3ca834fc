// `step` and `frames` go through the frame stepper: what they ask of it and what they
// answer. A runner that only counts stands in for the stepping, so the hour-long bounds
// cost nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "console/Console.h"
#include "console/FrameStepper.h"
#include "console/TimeCommands.h"
#include "support/TestWorld.h"

namespace {

using Json = nlohmann::json;

class FrameStepperTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        stepper = std::make_unique<holdout::FrameStepper>(E());
        holdout::RegisterTimeCommands(console, E(), *stepper);
        stepper->SetRunner([this](int64_t frames) {
            asked = frames;
            return stopAfter >= 0 && stopAfter < frames ? stopAfter : frames;
        });
    }
    Json Run(const std::string& line) {
        asked = 0;
        return Json::parse(console.Execute(line));
    }

    holdout::Console console;
    std::unique_ptr<holdout::FrameStepper> stepper;
    int64_t asked = 0;
    int64_t stopAfter = -1;  // the runner ends early here, as a quit would
};

}  // namespace

TEST_F(FrameStepperTest, StepRunsTheNearestWholeFramesAndSaysSo) {
    struct Case {
        const char* line;
        int64_t frames;  // -1: refused
    };
    const Case cases[] = {
        {"step 0", 0},      {"step 0.5", 30},      {"step 0.03", 2},       // 1.8 frames
        {"step 0.02", 1},                                                  // 1.2 frames
        {"step 0.0084", 1},                                                // just over half a frame
        {"step 0.008", -1},                                                // under half a frame: would run nothing
        {"step -0.1", -1},  {"step 3600", 216000}, {"step 3600.001", -1},  // past the hour of frames that `frames`
                                                                           // allows too
        {"step 1e9", -1},   {"frames 0", 0},       {"frames 216000", 216000}, {"frames 216001", -1},
    };
    for (const Case& c : cases) {
        const Json r = Run(c.line);
        if (c.frames < 0) {
            EXPECT_FALSE(r["ok"].get<bool>()) << c.line << " " << r.dump();
            EXPECT_EQ(asked, 0) << c.line << ": nothing stepped";
            continue;
        }
        ASSERT_TRUE(r["ok"].get<bool>()) << c.line << " " << r.dump();
        EXPECT_EQ(asked, c.frames) << c.line;
        EXPECT_EQ(r["framesRun"], c.frames) << c.line;
        EXPECT_NEAR(r["secondsRun"].get<double>(), static_cast<double>(c.frames) / 60.0, 1e-3) << c.line;
        EXPECT_FALSE(r.contains("stopped")) << c.line;
    }
    // The refusals say why in numbers the caller can act on.
    EXPECT_NE(Run("step 0.008")["error"].get<std::string>().find("shortest step"), std::string::npos);
    EXPECT_NE(Run("step 3600.01")["error"].get<std::string>().find("from 0 to 3600"), std::string::npos);
}

TEST_F(FrameStepperTest, AStepEndedEarlyAnswersWhatRan) {
    stopAfter = 42;
    const Json r = Run("step 10");
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_EQ(r["framesRun"], 42);
    EXPECT_NEAR(r["secondsRun"].get<double>(), 42.0 / 60.0, 1e-4);
    EXPECT_EQ(r["framesAsked"], 600);
    EXPECT_EQ(r["stopped"], "quit");
}

TEST_F(FrameStepperTest, WithoutARunnerFramesAreStepped) {
    stepper->SetRunner(nullptr);
    const Json r = Run("frames 3");
    EXPECT_EQ(r["framesRun"], 3);
    EXPECT_EQ(r["frame"], 3) << "the engine's own frame count";
}

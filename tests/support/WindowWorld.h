#pragma once
// A headless engine with a real window and the render world drawing into it. Without a
// display the tests skip; VirtualDisplayTest runs them again under a virtual X server.
#include <gtest/gtest.h>

#include "engine/display/RenderWorld.h"
#include "engine/display/Window.h"
#include "support/TestWorld.h"

namespace testing_support {

// The suites built on WindowWorld, for the run under the virtual display.
inline constexpr const char* WINDOW_SUITES = "RenderWorldTest.*:WindowTest.*";

class WindowWorld : public TestWorld {
protected:
    void SetUp() override {
        if (!engine::Window::DisplayAvailable()) GTEST_SKIP() << "no display; VirtualDisplayTest runs this";
        TestWorld::SetUp();
        ASSERT_TRUE(window.Open("test", 540, 960));
        render = &E().GetSubsystem<engine::RenderWorld>();
        ASSERT_TRUE(render->Attach(window));
        render->SetClearColor(engine::Color(0, 0, 0, 1));
    }
    void TearDown() override {
        if (render) render->Detach();
        TestWorld::TearDown();
        window.Close();
    }

    engine::Window window;
    engine::RenderWorld* render = nullptr;
};

}  // namespace testing_support

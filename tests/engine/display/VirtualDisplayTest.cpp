// Window tests need a display: where there is none, this runs them in a child of this very
// binary under a virtual X server.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/display/Window.h"
#include "support/Process.h"
#include "support/WindowWorld.h"

TEST(VirtualDisplayTest, WindowTestsPassUnderAVirtualDisplay) {
    if (engine::Window::DisplayAvailable()) GTEST_SKIP() << "there is a display: the window tests run directly";
    const std::string xvfb = "/usr/bin/xvfb-run";
    ASSERT_TRUE(std::filesystem::exists(xvfb)) << "xvfb-run is missing; scripts/deps installs xvfb";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // -noreset: each fixture closes its connection, and a server left without clients resets;
    // a window opened during the reset is never exposed nor focused, so it sees no input.
    const auto r = testing_support::RunProcess(xvfb,
                                               {"-a", "-s", "-screen 0 720x1280x24 -noreset", self,
                                                std::string("--gtest_filter=") + testing_support::WINDOW_SUITES},
                                               "", 240);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("[  SKIPPED ]"), std::string::npos) << "the window tests ran, not skipped\n" << r.out;
}

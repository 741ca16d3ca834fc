// Window events from a real window (see WindowWorld), with software gamepads.
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/input/VirtualGamepad.h"
#include "support/WindowWorld.h"

using namespace engine;

namespace {

using Sticks = std::vector<std::pair<float, float>>;

class WindowTest : public testing_support::WindowWorld {
protected:
    // Polls the window until `done` holds for the stick events seen so far (x, y pairs), or
    // a generous cap passes. A pad's events come in as the window pumps them, and stick
    // motion only once the X server has given the new window focus, in its own time: one
    // poll can come too early.
    Sticks PollUntil(const std::function<bool(const Sticks&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        Sticks seen;
        std::vector<WindowEvent> events;
        for (;;) {
            window.PollEvents(events);
            for (const WindowEvent& e : events)
                if (e.type == WindowEvent::Type::StickMoved) seen.emplace_back(e.x, e.y);
            if (done(seen) || std::chrono::steady_clock::now() > deadline) return seen;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    Sticks PollUntilStick(bool (*match)(float x, float y)) {
        return PollUntil([match](const Sticks& s) { return !s.empty() && match(s.back().first, s.back().second); });
    }
    Sticks Poll() {
        return PollUntil([](const Sticks&) { return true; });
    }
    void PollUntilGamepad(bool present) {
        PollUntil([&](const Sticks&) { return window.HasGamepad() == present; });
    }
};

}  // namespace

TEST_F(WindowTest, OnlyTheSteeringPadLeavingReleasesTheStickAndAnotherTakesOver) {
    VirtualGamepad a, b, c;
    ASSERT_TRUE(a.Plug());
    PollUntilGamepad(true);
    ASSERT_TRUE(window.HasGamepad());
    a.SetStick(1.0f, 0.0f);
    auto moved = PollUntilStick([](float x, float) { return x > 0.99f; });
    ASSERT_FALSE(moved.empty()) << "the stick never moved";
    EXPECT_NEAR(moved.back().first, 1.0f, 1e-3f);

    ASSERT_TRUE(b.Plug());
    Poll();
    b.Unplug();
    auto after = Poll();
    EXPECT_TRUE(window.HasGamepad()) << "another pad leaving keeps the one that steers";
    a.SetStick(0.5f, 0.0f);
    moved = PollUntilStick([](float x, float) { return std::abs(x - 0.5f) < 1e-3f; });
    ASSERT_FALSE(moved.empty());
    EXPECT_NEAR(moved.back().first, 0.5f, 1e-3f) << "the pad still steers";
    after.insert(after.end(), moved.begin(), moved.end());
    for (const auto& stick : after) EXPECT_NE(stick, std::make_pair(0.0f, 0.0f)) << "nothing released the stick";

    // The steering pad leaves with its stick held; the one still plugged takes over.
    ASSERT_TRUE(c.Plug());
    Poll();
    a.Unplug();
    moved = PollUntilStick([](float x, float y) { return x == 0.0f && y == 0.0f; });
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back(), std::make_pair(0.0f, 0.0f)) << "the held stick is released";
    EXPECT_TRUE(window.HasGamepad());
    c.SetStick(0.0f, 1.0f);
    moved = PollUntilStick([](float, float y) { return std::abs(y - 1.0f) < 1e-3f; });
    ASSERT_FALSE(moved.empty());
    EXPECT_NEAR(moved.back().second, 1.0f, 1e-3f);

    c.Unplug();
    PollUntilGamepad(false);
    EXPECT_FALSE(window.HasGamepad());
}

// Window events from a real window (see WindowWorld), with software gamepads.
#include <utility>
#include <vector>

#include "engine/input/VirtualGamepad.h"
#include "support/WindowWorld.h"

using namespace engine;

namespace {

class WindowTest : public testing_support::WindowWorld {
protected:
    // The stick events of the pending window events, as (x, y) pairs.
    std::vector<std::pair<float, float>> Sticks() {
        std::vector<WindowEvent> events;
        window.PollEvents(events);
        std::vector<std::pair<float, float>> out;
        for (const WindowEvent& e : events)
            if (e.type == WindowEvent::Type::StickMoved) out.emplace_back(e.x, e.y);
        return out;
    }
};

}  // namespace

TEST_F(WindowTest, OnlyTheSteeringPadLeavingReleasesTheStickAndAnotherTakesOver) {
    VirtualGamepad a, b, c;
    ASSERT_TRUE(a.Plug());
    Sticks();
    ASSERT_TRUE(window.HasGamepad());
    a.SetStick(1.0f, 0.0f);
    ASSERT_FALSE(Sticks().empty());

    ASSERT_TRUE(b.Plug());
    Sticks();
    b.Unplug();
    Sticks();
    EXPECT_TRUE(window.HasGamepad()) << "another pad leaving keeps the one that steers";
    a.SetStick(0.5f, 0.0f);
    auto moved = Sticks();
    ASSERT_FALSE(moved.empty());
    EXPECT_NEAR(moved.back().first, 0.5f, 1e-3f);

    // The steering pad leaves with its stick held; the one still plugged takes over.
    ASSERT_TRUE(c.Plug());
    Sticks();
    a.Unplug();
    moved = Sticks();
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back(), std::make_pair(0.0f, 0.0f)) << "the held stick is released";
    EXPECT_TRUE(window.HasGamepad());
    c.SetStick(0.0f, 1.0f);
    moved = Sticks();
    ASSERT_FALSE(moved.empty());
    EXPECT_NEAR(moved.back().second, 1.0f, 1e-3f);

    c.Unplug();
    Sticks();
    EXPECT_FALSE(window.HasGamepad());
}

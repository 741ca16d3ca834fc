/*
 * Drives the input system by injecting key and move events, then reads back what gameplay code
 * would see. Injected events wait in a queue until Step() runs a frame, so each check sits on one
 * side of a step: before it the old state still shows, after it the new one does. Key edges last a
 * single frame, while held keys and move sources persist until something changes them.
 */
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
class InputTest : public testing_support::TestWorld {};
}  // namespace

TEST_F(InputTest, TheBackKeyIsDownAndUpForOneFrameEach) {
    std::vector<Key> downs;
    Input::Get().keyDown.AddListener([&downs](Key k) { downs.push_back(k); });
    Input::Get().InjectKey(Key::Escape, true);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "queued until the next Input phase";
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    // No event is queued for this frame, so the down edge clears while the held state stays.
    Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Input::Get().InjectKey(Key::Escape, false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_EQ(downs, std::vector<Key>{Key::Escape});

    // A tap within one frame still shows both edges.
    Input::Get().InjectKey(Key::Escape, true);
    // Both events land in the same step, so the edges must be recorded apart from the held state,
    // which ends as released.
    Input::Get().InjectKey(Key::Escape, false);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, KeysPadAndAutomationAddUpIntoOneQueuedMoveAxis) {
    Input& in = Input::Get();
    in.InjectKey(Key::W, true);
    in.InjectMove(MoveSource::Gamepad, {0.5f, 0.0f});
    EXPECT_EQ(Input::MoveAxis(), glm::vec2(0.0f)) << "queued until the next Input phase";
    Step();
    // W gives (0, 1) and the pad (0.5, 0). The sum (0.5, 1) is about 1.118 long and scales to
    // about (0.447, 0.894).
    const glm::vec2 both = Input::MoveAxis();
    EXPECT_NEAR(glm::length(both), 1.0f, 1e-5f) << "the sum is clamped to length 1";
    EXPECT_GT(both.y, both.x);

    struct Case {
        const char* what;
        Key key;
        bool down;
        MoveSource source;
        glm::vec2 move;
        glm::vec2 axis;
    } cases[] = {
        {"the pad lets go, the key holds", Key::W, true, MoveSource::Gamepad, {0, 0}, {0, 1}},
        {"an arrow and W do not add twice", Key::Up, true, MoveSource::Automation, {0, 0}, {0, 1}},
        {"the key lets go, the arrow holds", Key::W, false, MoveSource::Automation, {0, 0}, {0, 1}},
        {"automation alone", Key::Up, false, MoveSource::Automation, {-0.25f, 0}, {-0.25f, 0}},
        {"a value that is not finite counts as zero", Key::Up, false, MoveSource::Automation, {NAN, 1}, {0, 0}},
    };
    // The rows depend on their order: each starts from the keys and moves left by the one before,
    // the first with W still down.
    for (const Case& c : cases) {
        in.InjectKey(c.key, c.down);
        in.InjectMove(c.source, c.move);
        Step();
        const glm::vec2 a = Input::MoveAxis();
        EXPECT_NEAR(a.x, c.axis.x, 1e-5f) << c.what;
        EXPECT_NEAR(a.y, c.axis.y, 1e-5f) << c.what;
    }
}

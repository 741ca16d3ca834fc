/*
 * Checks that injected keys wait for the next Step, where the down and up edges last one frame and
 * the held state lasts until the release.
 */
#include <vector>

#include "engine/ui/Input.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
class InputTest : public testing_support::TestWorld {};
}  // namespace

TEST_F(InputTest, TheBackKeyIsDownAndUpForOneFrameEach) {
    std::vector<Key> downs;
    // Collects every down event, so a repeat sent while the key is held would show as a second
    // entry.
    Input::Get().keyDown.AddListener([&downs](Key k) { downs.push_back(k); });
    Input::Get().InjectKey(Key::Escape, true);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "queued until the next Input phase";
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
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
    // Both changes are queued before a single Step, so that frame reports both edges while the key
    // already reads as released.
    Input::Get().InjectKey(Key::Escape, false);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

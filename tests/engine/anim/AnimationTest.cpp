/*
 * Tests the Animation component, which plays clips by name as frames are stepped and reports their
 * events through onEvent. The first test covers lookup, the end of a clip and looping. The second
 * edits the clip list from inside a listener and during playback, when stored clips move or change
 * index.
 */
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class AnimationTest : public testing_support::TestWorld {};

}  // namespace

TEST_F(AnimationTest, ClipsPlayByNameFireEventsAndStopAtTheirEnd) {
    GameObject* o = GameObject::Create("popup");
    auto* anim = o->AddComponent<Animation>();
    AnimationClip hide;
    hide.length = 0.3f;
    // Placed exactly at the end of the clip, so it must still be delivered in the step that stops
    // playback.
    hide.AddEvent(0.3f, "Hidden");
    anim->AddClip(hide, "Hide");
    AnimationClip spin;
    spin.length = 0.5f;
    spin.wrapMode = WrapMode::Loop;
    // An event at time 0 fires when the clip starts and again at each wrap.
    spin.AddEvent(0.0f, "Turn");
    anim->AddClip(spin, "Spin");
    int hidden = 0, turns = 0;
    anim->onEvent.AddListener([&](const AnimationEvent& e) {
        hidden += e.name == "Hidden";
        turns += e.name == "Turn";
    });

    EXPECT_FLOAT_EQ(anim->GetClipLength("Hide"), 0.3f);
    // An unknown name is harmless: its length is 0 and Play returns false.
    EXPECT_FLOAT_EQ(anim->GetClipLength("Show"), 0.0f);
    EXPECT_FALSE(anim->Play("Show"));
    ASSERT_TRUE(anim->Play("Hide"));
    StepSeconds(0.25f);
    EXPECT_TRUE(anim->IsPlaying("Hide"));
    StepSeconds(0.1f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(anim->IsPlaying()) << "a Once clip stops at its end";

    anim->Play("Spin");
    StepSeconds(1.2f);
    EXPECT_EQ(turns, 3) << "at 0, 0.5 and 1.0 s";
    EXPECT_TRUE(anim->IsPlaying("Spin"));
}

TEST_F(AnimationTest, HandlersThatEditTheClipsEndTheStepsEventsSafely) {
    GameObject* o = GameObject::Create("door");
    auto* anim = o->AddComponent<Animation>();
    // Added first so that Open sits behind it, and removing it later shifts the index of the
    // playing clip.
    anim->AddClip(AnimationClip{}, "Shut");
    AnimationClip open;
    open.length = 0.5f;
    // Both events are due in the same step, so the edit made while Creak is delivered comes before
    // Knock, which that step then drops.
    open.AddEvent(0.0f, "Creak").AddEvent(0.0f, "Knock");
    anim->AddClip(open, "Open");
    std::vector<std::string> seen;
    // Registered before the recording listener, so seen is still empty at the first event and the
    // clips are added just once: 2 + 16 = 18.
    anim->onEvent.AddListener([&](const AnimationEvent&) {
        if (seen.empty())
            for (int i = 0; i < 16; ++i)
                anim->AddClip(AnimationClip{}, "Extra" + std::to_string(i));  // moves every clip
    });
    anim->onEvent.AddListener(
        [&](const AnimationEvent& e) { seen.push_back(std::string(e.clip) + "/" + std::string(e.name)); });

    ASSERT_TRUE(anim->Play("Open"));
    Step();
    EXPECT_EQ(seen, std::vector<std::string>{"Open/Creak"})
        << "later listeners read the event whole; the edit ends the step";
    EXPECT_EQ(anim->GetClipCount(), 18);

    // Removing a clip before the playing one keeps it playing to its end.
    anim->RemoveClip("Shut");
    EXPECT_TRUE(anim->IsPlaying("Open"));
    StepSeconds(0.5f);
    EXPECT_FALSE(anim->IsPlaying());
    // The name of the last clip remains available after playback has stopped.
    EXPECT_EQ(anim->CurrentClip(), "Open");
}

/*
 * Queues animations on one track and checks, by stepping real time, which one is current, when the
 * event inside one fires and in what order starts and completions are reported. Both listeners
 * write to one log, so the order between the two signals is tested as well.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class SkeletonAnimationTest : public testing_support::TestWorld {};

// Sits on the same object as the SkeletonAnimation and counts events named "finish"; the
// comparison adds 0 or 1.
class Relay : public Component, public IAnimationEventReceiver {
public:
    int finished = 0;
    void OnAnimationEvent(const AnimationEvent& e) override { finished += e.name == "finish"; }
};

}  // namespace

// The chest presentation: appear once, idle, open two seconds into idle, open-idle three
// seconds into the opening; all on real time while the game is paused.
TEST_F(SkeletonAnimationTest, QueuedEntriesStartAfterTheirDelays) {
    auto data = std::make_shared<SkeletonData>();
    data->AddAnimation("appear", 0.5f);
    data->AddAnimation("idle", 1.0f);
    data->AddAnimation("open", 1.0f).AddEvent(0.9f, "finish");
    data->AddAnimation("open_idle", 1.0f);
    GameObject* o = GameObject::Create("chest");
    auto* s = o->AddComponent<SkeletonAnimation>();
    auto* relay = o->AddComponent<Relay>();
    s->skeletonData = data;
    s->useUnscaledTime = true;
    std::vector<std::string> log;
    s->onStart.AddListener([&](int, std::string_view a) { log.push_back("start " + std::string(a)); });
    s->onComplete.AddListener([&](int, std::string_view a) { log.push_back("complete " + std::string(a)); });
    E().GetClock().SetTimeScale(0.0f);

    ASSERT_TRUE(s->SetAnimation(0, "appear", false));
    ASSERT_TRUE(s->AddAnimation(0, "idle", true, 0.0f));
    ASSERT_TRUE(s->AddAnimation(0, "open", false, 2.0f));
    // A delay above 0 counts from the start of the entry before: open starts at 2.5 s, so this one
    // starts at 5.5 s. The 0 given for idle waits for the end of appear instead.
    ASSERT_TRUE(s->AddAnimation(0, "open_idle", true, 3.0f));
    // An unknown name is refused and leaves the queue alone; appear is already current, so three
    // entries wait.
    EXPECT_FALSE(s->AddAnimation(0, "dance", false, 0.0f));
    EXPECT_EQ(s->QueuedCount(0), 3);

    auto current = [&] {
        SkeletonAnimation::TrackInfo info;
        return s->GetCurrent(0, info) ? std::string(info.animation) : std::string("-");
    };
    StepSeconds(0.45f);
    EXPECT_EQ(current(), "appear");
    StepSeconds(0.1f);
    EXPECT_EQ(current(), "idle") << "idle follows the end of appear";
    StepSeconds(2.0f);  // 2.55 s: open began at 2.5
    EXPECT_EQ(current(), "open");
    EXPECT_EQ(relay->finished, 0);
    StepSeconds(0.9f);
    EXPECT_EQ(relay->finished, 1) << "the event inside open at 0.9 s";
    StepSeconds(2.2f);  // 5.65 s: open_idle began at 5.5
    EXPECT_EQ(current(), "open_idle");
    // idle starts at 0.5 s and completes a pass at 1.5 s and at 2.5 s, hence twice; open completes
    // at 3.5 s, and nothing starts until 5.5 s.
    EXPECT_EQ(log, (std::vector<std::string>{"start appear", "complete appear", "start idle", "complete idle",
                                             "complete idle", "start open", "complete open", "start open_idle"}));
    s->ClearTrack(0);
    EXPECT_EQ(current(), "-");
}

/*
 * Calls the static haptics interface and reads back what arrived from the recorder behind the
 * haptics subsystem. One test checks the events, names and patterns, the other what the on/off
 * switch lets through.
 */
#include "engine/platform/Haptics.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class HapticsTest : public TestWorld {
protected:
    // Dereferences without a check, so the world's haptics subsystem must have a recorder.
    HapticsRecorder& Recorder() { return *E().GetSubsystem<HapticsSystem>().Recorder(); }
};

}  // namespace

TEST_F(HapticsTest, FeedbackReachesTheBackEndWithItsPattern) {
    Haptics::Play(HapticFeedback::HeavyImpact);
    Haptics::Play(HapticFeedback::Selection);
    Haptics::Vibrate();
    const auto& events = Recorder().Events();
    // Stops the test on a wrong count, since the lines below index up to 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].feedback, HapticFeedback::HeavyImpact);
    EXPECT_GT(events[0].pattern.low, events[1].pattern.low) << "a heavy impact is heavier than a selection tick";
    EXPECT_EQ(events[2].kind, HapticEventKind::Vibrate);

    HapticFeedback parsed{};
    // Running up to COUNT means a kind added without a name that parses back, or with a zero
    // duration, fails here.
    for (int i = 0; i < static_cast<int>(HapticFeedback::COUNT); ++i) {
        const auto kind = static_cast<HapticFeedback>(i);
        ASSERT_TRUE(HapticFeedbackFromName(HapticFeedbackName(kind), parsed));
        EXPECT_EQ(parsed, kind);
        EXPECT_GT(Haptics::PatternOf(kind).milliseconds, 0u);
    }
    EXPECT_FALSE(HapticFeedbackFromName("Tickle", parsed));
}

TEST_F(HapticsTest, TheSwitchSilencesEverythingButStops) {
    Haptics::SetActive(false);
    EXPECT_FALSE(Haptics::IsActive());
    ASSERT_EQ(Recorder().Count(HapticEventKind::StopAll), 1u) << "switching off stops what still plays";
    Haptics::Play(HapticFeedback::Success);
    Haptics::Vibrate();
    // Sent while switched off and still counted below, unlike the two calls before it.
    Haptics::StopContinuous(false);
    EXPECT_EQ(Recorder().Count(HapticEventKind::Feedback), 0u);
    EXPECT_EQ(Recorder().Count(HapticEventKind::Vibrate), 0u);
    EXPECT_EQ(Recorder().Count(HapticEventKind::StopContinuous), 1u);

    Haptics::SetActive(false);
    EXPECT_EQ(Recorder().Count(HapticEventKind::StopAll), 1u) << "switching off twice stops once";
    Haptics::SetActive(true);
    Haptics::Play(HapticFeedback::Success);
    // One, not two: the Success played while switched off was dropped and not kept for later.
    EXPECT_EQ(Recorder().Count(HapticEventKind::Feedback), 1u);
}

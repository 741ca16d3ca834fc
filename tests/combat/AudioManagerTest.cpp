/*
 * Plays, stops and fades sounds through the audio manager over stepped game time and checks what
 * is really heard. The fixture fills the clip library, installs the manager and then reads three
 * things back: the source behind a type, the table of pending jobs and the log of started sounds.
 * Requests carry a delay and a fade, so a test has to step past those times before it looks at the
 * result. The last two tests go through the event controller and the haptic shortcut, which hold
 * back repeats by rules of their own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/AudioController.h"
#include "combat/AudioManager.h"
#include "combat/AudioManagerPrefab.h"
#include "combat/GameSounds.h"
#include "combat/HapticShortcut.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "foundation/GameEvents.h"
#include "support/GameTestWorld.h"

namespace {

class AudioManagerTest : public testing_support::GameTestWorld {
protected:
    // The clips go into the library before the manager is installed, so they are there for its
    // tracks. A failed assertion here keeps the test body from running with a null manager.
    void SetUp() override {
        GameTestWorld::SetUp();
        GameSounds::BuildInto(E().GetSubsystem<engine::AudioSystem>().Clips());
        audio = AudioManagerPrefab::Install();
        ASSERT_NE(audio, nullptr);
    }
    // The type must have a track with a source, since both are dereferenced here.
    engine::AudioSource& Source(AudioType type) { return *audio->TrackOf(type)->source.Get(); }
    // Lists the sounds that were started, in order. A request that was ignored, or cancelled
    // during its delay, leaves no entry.
    std::vector<AudioType> Played() const {
        std::vector<AudioType> out;
        for (size_t i = 0; i < audio->PlayedCount(); ++i) out.push_back(audio->PlayedAt(i).type);
        return out;
    }
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, APlayingLoopIsLeftAloneWithoutReplayAndRestartedWithIt) {
    // After the type come the delay in seconds, the fade and the replay flag.
    audio->PlayAudio(AudioType::Flamethrower, 0.0f, false, false);
    StepSeconds(0.5f);
    ASSERT_TRUE(audio->IsPlaying(AudioType::Flamethrower));
    const float before = Source(AudioType::Flamethrower).Time();
    EXPECT_GT(before, 0.3f);
    // No step lies between the two readings, so the time must match exactly; a restart would set
    // it back to near 0.
    audio->PlayAudio(AudioType::Flamethrower, 0.0f, false, false);
    EXPECT_FLOAT_EQ(Source(AudioType::Flamethrower).Time(), before) << "not replayed while playing";
    audio->PlayAudio(AudioType::Flamethrower, 0.0f, false, true);
    EXPECT_LT(Source(AudioType::Flamethrower).Time(), 0.05f) << "replay starts the clip again";
    EXPECT_EQ(Played(), (std::vector<AudioType>{AudioType::Flamethrower, AudioType::Flamethrower}));
}

TEST_F(AudioManagerTest, StoppingASilentSoundKeepsItsPendingStart) {
    // During the half second of delay the sound has a job but is not playing yet, which is the
    // state the stop meets.
    audio->PlayAudio(AudioType::Rifle, 0.5f);
    ASSERT_TRUE(audio->HasJob(AudioType::Rifle));
    audio->StopAudio(AudioType::Rifle);
    EXPECT_TRUE(audio->HasJob(AudioType::Rifle)) << "a stop of a silent sound cancels nothing";
    StepSeconds(0.6f);
    EXPECT_TRUE(audio->IsPlaying(AudioType::Rifle));
    EXPECT_FALSE(audio->HasJob(AudioType::Rifle)) << "a finished job leaves the table";
}

TEST_F(AudioManagerTest, ANewJobOnASharedSourceCancelsTheRunningOne) {
    ASSERT_EQ(audio->TrackOf(AudioType::ChestFall)->source.Get(), audio->TrackOf(AudioType::ChestOpening)->source.Get());
    audio->PlayAudio(AudioType::ChestFall, 0.5f);
    audio->PlayAudio(AudioType::ChestOpening, 0.2f);
    EXPECT_FALSE(audio->HasJob(AudioType::ChestFall));
    // Long enough for both delays, 0.2 s and 0.5 s, so the missing ChestFall was cancelled and is
    // not merely late.
    StepSeconds(1.0f);
    EXPECT_EQ(Played(), std::vector<AudioType>{AudioType::ChestOpening});
    // Sources of their own do not interfere.
    audio->PlayAudio(AudioType::Rifle, 0.3f);
    audio->PlayAudio(AudioType::Uzi, 0.3f);
    EXPECT_TRUE(audio->HasJob(AudioType::Rifle));
    EXPECT_TRUE(audio->HasJob(AudioType::Uzi));
}

TEST_F(AudioManagerTest, TheFirstTrackOfATypeWins) {
    auto& clips = E().GetSubsystem<engine::AudioSystem>().Clips();
    engine::GameObject* o = engine::GameObject::Create("Extra");
    auto* source = o->AddComponent<engine::AudioSource>();
    const size_t before = audio->tracks.size();
    // The second Click track carries another clip, so the clip's name tells which of the two the
    // lookup found. The list keeps both entries.
    audio->tracks.push_back({AudioType::Click, source, clips.Find("coin")});
    audio->LoadTracks();
    EXPECT_EQ(audio->tracks.size(), before + 1);
    EXPECT_EQ(audio->TrackOf(AudioType::Click)->clip->Name(), "click");
}

TEST_F(AudioManagerTest, FadesRunOneSecondOfGameTimeInAndOut) {
    audio->PlayAudio(AudioType::Background, 0.0f, true, false);
    engine::AudioSource& music = Source(AudioType::Background);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_LT(music.Volume(), 0.05f);
    StepSeconds(0.5f);
    EXPECT_NEAR(music.Volume(), 0.5f, 0.05f);
    // 1.1 s in all, just past the one-second fade: the volume has reached 1 and the job is gone.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(music.Volume(), 1.0f);
    EXPECT_FALSE(audio->HasJob(AudioType::Background));

    audio->StopAudio(AudioType::Background, 0.0f, true);
    StepSeconds(0.5f);
    EXPECT_TRUE(music.IsPlaying()) << "a fading stop plays on while it fades";
    EXPECT_NEAR(music.Volume(), 0.5f, 0.05f);
    StepSeconds(0.6f);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.Volume(), 0.0f);

    // A stop replacing a fade-in mid-way ends the fade: nothing drives the volume up again.
    audio->PlayAudio(AudioType::Background, 0.0f, true);
    // The volume is near 0.3 at the stop. A fade still running through the next second would carry
    // it past the 0.5 checked below.
    StepSeconds(0.3f);
    audio->StopAudio(AudioType::Background);
    StepSeconds(1.0f);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_LT(music.Volume(), 0.5f);
}

TEST_F(AudioManagerTest, TheControllerPlaysEventSoundsOnceAtATime) {
    engine::GameObject::Create("Audio")->AddComponent<AudioController>();
    // The controller gets a frame to start before the first event is raised.
    Step();
    Raise<EventID::Dead>();
    Raise<EventID::Dead>();  // still playing: not replayed
    Raise<EventID::EndGameLevel>();
    Raise<EventID::RebuildBarrier>();
    EXPECT_EQ(Played(), (std::vector<AudioType>{AudioType::PlayerDeath, AudioType::CollectAllCoin,
                                                AudioType::RebuildBarrier}));
    Raise<EventID::Revive>();
    EXPECT_TRUE(audio->IsPlaying(AudioType::PlayerRevive)) << "the death jingle on the shared voice does not block it";
    EXPECT_FALSE(audio->IsPlaying(AudioType::PlayerDeath)) << "the revival takes the shared voice";
}

TEST_F(AudioManagerTest, AHapticCooldownLetsOneFeedbackThroughAndObeysTheSwitch) {
    auto* haptic = engine::GameObject::Create("Haptic")->AddComponent<HapticShortcut>();
    haptic->hapticType = engine::HapticFeedback::MediumImpact;
    haptic->hapticCooldown = 0.5f;
    auto* recorder = E().GetSubsystem<engine::HapticsSystem>().Recorder();
    ASSERT_NE(recorder, nullptr);
    // The calls fall at 0, 0.15 and 0.3 s, all inside the 0.5 s cooldown that the first one
    // starts.
    for (int i = 0; i < 3; ++i) {
        haptic->PlayHaptic();
        StepSeconds(0.15f);
    }
    EXPECT_EQ(recorder->Count(engine::HapticEventKind::Feedback), 1u);
    EXPECT_EQ(haptic->SuppressedCount(), 2u);
    // 0.65 s after the first feedback. Had the suppressed call at 0.3 s restarted the cooldown, it
    // would last until 0.8 s and this call would be held back too.
    StepSeconds(0.2f);
    haptic->PlayHaptic();
    EXPECT_EQ(recorder->Count(engine::HapticEventKind::Feedback), 2u) << "ready again after the cooldown";

    haptic->SetHapticsActive(false);
    // Waits out the cooldown, so that the switch alone can be what stops the next feedback.
    StepSeconds(0.6f);
    haptic->PlayHaptic();
    EXPECT_EQ(recorder->Count(engine::HapticEventKind::Feedback), 2u) << "vibration off: nothing reaches the device";
}

}  // namespace

/*
 * Plays generated clips through the audio system and checks play state, position in the clip,
 * one-shots, enabling, mixing and the refusal of bad clips. Most tests run on the silent device
 * and look only at the source's state after stepping; the mixer test swaps in a device that keeps
 * the mixed samples. Clips hold one constant value, so the expected level of a mixed sample is a
 * plain product or sum.
 */
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A device that wants samples and keeps the last buffer, as a real one would play it.
class CaptureDevice final : public AudioDevice {
public:
    const char* Name() const override { return "capture"; }
    uint32_t SampleRate() const override { return 44100; }
    // A frame of 1/60 s asks for 44100 / 60 = 735 frames, the size the mixer test expects.
    uint32_t FramesWanted(float realDelta) override { return static_cast<uint32_t>(std::lround(realDelta * 44100)); }
    bool WantsSamples() const override { return true; }
    // The span does not own its samples, so they are copied; each call replaces the buffer before
    // it.
    void Submit(std::span<const float> frames) override { last.assign(frames.begin(), frames.end()); }
    std::vector<float> last;
};

class AudioTest : public TestWorld {
protected:
    AudioSystem& Audio() { return E().GetSubsystem<AudioSystem>(); }

    AudioClip* MakeClip(const std::string& name, float seconds, float value = 0.5f, uint32_t rate = 44100) {
        // The sample count is seconds times rate, so 0.5 s at 44100 gives 22050 samples, all equal
        // to value.
        std::vector<float> samples(static_cast<size_t>(seconds * static_cast<float>(rate)), value);
        return Audio().Clips().Add(AudioClip::Create(name, std::move(samples), rate));
    }
    AudioSource* MakeSource(AudioClip* clip, const char* name = "source") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        // Switched off before the clip is set, so a source from here plays only when a test calls
        // Play.
        s->playOnAwake = false;
        s->SetClip(clip);
        return s;
    }
    CaptureDevice& UseCapture() {
        auto device = std::make_unique<CaptureDevice>();
        // Taken before the move, which leaves the unique_ptr empty. The audio system owns the
        // device from then on, so the reference holds only as long as the system keeps that
        // device.
        CaptureDevice& ref = *device;
        Audio().SetDevice(std::move(device));
        return ref;
    }
};

}  // namespace

// The silent device advances on real time; pitch scales the rate; the game clock does not matter.
TEST_F(AudioTest, SourceStopsAtClipEndOnSilentDevice) {
    struct Case {
        float pitch;
        bool loop;
        float timeScale;
        float stillPlayingAt;
        float stoppedBy;
    };
    // The 0.5 s clip lasts 0.5 / pitch seconds: 0.25 s at pitch 2 and 1 s at pitch 0.5, and each
    // pair of times brackets that end. The loop is looked at after 2.10 s, four passes and 0.1 s,
    // so its position is clear of both clip ends; its negative stoppedBy skips the stop check.
    const Case cases[] = {
        {1.0f, false, 1.0f, 0.45f, 0.55f}, {1.0f, false, 0.0f, 0.45f, 0.55f},  // paused game, sound runs on
        {2.0f, false, 1.0f, 0.20f, 0.30f}, {0.5f, false, 1.0f, 0.95f, 1.05f},
        {1.0f, true, 1.0f, 2.10f, -1.0f},  // a loop never stops
    };
    AudioClip* clip = MakeClip("half", 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop << " scale " << c.timeScale);
        E().GetClock().SetTimeScale(c.timeScale);
        AudioSource* s = MakeSource(clip);
        s->SetPitch(c.pitch);
        s->loop = c.loop;
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
        StepSeconds(c.stillPlayingAt);
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_GT(s->Time(), 0.0f);
        EXPECT_LT(s->Time(), clip->Length());
        if (c.stoppedBy > 0) {
            StepSeconds(c.stoppedBy - c.stillPlayingAt);
            EXPECT_FALSE(s->IsPlaying());
            EXPECT_EQ(s->Time(), 0.0f);
        }
        // Takes the source away before the next case, which matters most for the loop, as it would
        // play on.
        Destroy(&s->GetGameObject());
        Step();
    }
}

TEST_F(AudioTest, PauseHoldsThePlaceAndPlayRestarts) {
    AudioSource* s = MakeSource(MakeClip("half", 0.5f));
    s->Play();
    StepSeconds(0.2f);
    s->Pause();
    StepSeconds(1.0f);
    EXPECT_FALSE(s->IsPlaying());
    // The tolerance is a little more than one frame of 1/60 s.
    EXPECT_NEAR(s->Time(), 0.2f, 0.02f);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    StepSeconds(0.2f);
    EXPECT_NEAR(s->Time(), 0.4f, 0.02f);
    s->Play();
    EXPECT_EQ(s->Time(), 0.0f) << "Play starts over, also while playing";
    // Had Play not started over, the clip would have run out: 0.4 s + 0.45 s is past its 0.5 s.
    StepSeconds(0.45f);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioTest, OneShotsLayerOverTheClipAndEndOnTheirOwn) {
    AudioClip* shot = MakeClip("shot", 0.1f);
    AudioSource* looping = MakeSource(MakeClip("loop", 1.0f));
    looping->loop = true;
    looping->Play();
    looping->PlayOneShot(shot);
    looping->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(looping->ActiveOneShots(), 2u);
    StepSeconds(0.15f);
    EXPECT_EQ(looping->ActiveOneShots(), 0u);
    EXPECT_TRUE(looping->IsPlaying());

    AudioSource* bare = MakeSource(nullptr, "bare");
    bare->PlayOneShot(shot);
    EXPECT_TRUE(bare->IsPlaying()) << "a one-shot alone counts as playing";
    StepSeconds(0.15f);
    EXPECT_FALSE(bare->IsPlaying());

    // Three calls over the limit leave the count at the limit; which shots are kept is not tested.
    for (size_t i = 0; i < AudioSource::MAX_ONE_SHOTS + 3; ++i) bare->PlayOneShot(shot);
    EXPECT_EQ(bare->ActiveOneShots(), AudioSource::MAX_ONE_SHOTS);
    bare->Stop();
    EXPECT_FALSE(bare->IsPlaying());
}

TEST_F(AudioTest, DisablingStopsAndPlayOnAwakePlaysOnEnable) {
    AudioClip* clip = MakeClip("music", 2.0f);
    Prefab prefab{"speaker", [clip](GameObject& root) {
                      auto* s = root.AddComponent<AudioSource>();
                      s->SetClip(clip);
                      s->playOnAwake = true;
                  }};
    GameObject* o = Instantiate(prefab);
    auto* s = o->GetComponent<AudioSource>();
    EXPECT_TRUE(s->IsPlaying());
    StepSeconds(0.5f);
    o->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    {
        // Captures just this Play: on an inactive object it starts nothing and logs one warning.
        Log::Capture log;
        s->Play();
        EXPECT_FALSE(s->IsPlaying());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    // Enabling starts the clip from the beginning, not from the 0.5 s reached before the object
    // was switched off.
    EXPECT_EQ(s->Time(), 0.0f);
    // Going off and on again must not list the source twice.
    EXPECT_EQ(Audio().Sources().size(), 1u);
}

TEST_F(AudioTest, MixerScalesByVolumeAndListenerAndClamps) {
    CaptureDevice& device = UseCapture();
    AudioClip* clip = MakeClip("dc", 1.0f, 0.8f);
    AudioSource* a = MakeSource(clip, "a");
    a->SetVolume(0.5f);
    a->Play();
    AudioListener::SetVolume(0.5f);
    Step();
    ASSERT_EQ(device.last.size(), 735u);
    // Clip value times source volume times listener volume: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(device.last[100], 0.8f * 0.5f * 0.5f, 1e-5f);

    a->mute = true;
    const float before = a->Time();
    Step();
    EXPECT_EQ(device.last[100], 0.0f);
    EXPECT_GT(a->Time(), before) << "a muted source keeps its place in time";

    a->mute = false;
    a->SetVolume(1.0f);
    AudioListener::SetVolume(1.0f);
    MakeSource(clip, "b")->Play();
    Step();
    // The sum of 1.6 is clamped to exactly 1.0 in the mix, before any conversion to integers.
    EXPECT_EQ(device.last[100], 1.0f) << "0.8 + 0.8 clips at full scale";

    const float in[] = {1.0f, -1.0f, 2.0f, 0.0f};
    int16_t out[4];
    AudioMixer::ToInt16(in, out);
    EXPECT_EQ(out[0], 32767);
    // The scale is 32767 on both sides, so -1.0 does not reach -32768; 2.0 is clamped to 1.0
    // first.
    EXPECT_EQ(out[1], -32767);
    EXPECT_EQ(out[2], 32767);
    EXPECT_EQ(out[3], 0);
}

TEST_F(AudioTest, UnloadedClipStopsItsSources) {
    AudioSource* s = MakeSource(MakeClip("gone", 2.0f));
    s->Play();
    Step();
    ASSERT_TRUE(Audio().Clips().Remove("gone"));
    // The source lets go of the removed clip by the end of this frame: it stops and its clip
    // becomes null.
    Step();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Clip(), nullptr);
}

TEST_F(AudioTest, BrokenClipsAreRefused) {
    Log::Capture log;
    EXPECT_EQ(AudioClip::Create("norate", {0.1f}, 0), nullptr);
    EXPECT_EQ(AudioClip::Create("nan", {0.1f, std::nanf("")}, 44100), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'nan'"));

    MakeClip("same", 0.1f);
    // Add returns the clip already held under the name: 0.1 s * 44100 = 4410 frames, where the
    // refused one has a single frame.
    EXPECT_EQ(Audio().Clips().Add(AudioClip::Create("same", {0.2f}, 44100))->FrameCount(), 4410u)
        << "the first clip of a name stays";
}

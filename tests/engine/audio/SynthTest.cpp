#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/Synth.h"

using namespace engine;

namespace {

float Peak(std::span<const float> s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

SynthLayer Layer(Wave wave, float duration, float from, float to) {
    SynthLayer l;
    l.wave = wave;
    l.duration = duration;
    l.freqStart = from;
    l.freqEnd = to;
    return l;
}

// A small set of our own: the engine knows no game sounds.
const SynthLayer BANG[] = {Layer(Wave::Noise, 0.2f, 0, 0), Layer(Wave::Sine, 0.15f, 160, 55)};
const SynthLayer HUM[] = {Layer(Wave::Saw, 1.0f, 110, 0), Layer(Wave::Noise, 1.0f, 0, 0)};
const SynthSound SET[] = {
    {"bang", 0.25f, false, BANG, 1.0f, 0.8f},
    {"hum", 1.0f, true, HUM, 0.3f, 0.6f},
};

}  // namespace

TEST(SynthTest, RendersTheLengthAndPeakAskedForAndTheSameSeedGivesTheSameSamples) {
    for (const SynthSound& sound : SET) {
        SCOPED_TRACE(std::string(sound.name));
        auto clip = Synth::Render(sound);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->SampleRate(), 44100u);
        EXPECT_EQ(clip->FrameCount(), static_cast<uint32_t>(std::lround(sound.length * 44100)));
        EXPECT_EQ(clip->Loopable(), sound.loop);
        EXPECT_NEAR(Peak(clip->Samples()), sound.peak, 1e-4f);
    }
    auto a = Synth::Render(SET[0], 7);
    auto b = Synth::Render(SET[0], 7);
    auto c = Synth::Render(SET[0], 8);
    EXPECT_TRUE(std::ranges::equal(a->Samples(), b->Samples()));
    EXPECT_FALSE(std::ranges::equal(a->Samples(), c->Samples())) << "noise follows the seed";
}

// The join of a loop must be no rougher than the roughest step inside it.
TEST(SynthTest, LoopsJoinWithoutAClick) {
    auto clip = Synth::Render(SET[1]);
    const auto s = clip->Samples();
    float roughest = 0;
    for (size_t i = 1; i < s.size(); ++i) roughest = std::max(roughest, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), roughest);
}

TEST(SynthTest, BuildSetFillsTheLibraryOnceAndSharesSamplesAcrossBoots) {
    AudioClipLibrary library;
    EXPECT_EQ(Synth::BuildSet(library, SET), 2u);
    EXPECT_EQ(Synth::BuildSet(library, SET), 0u);
    ASSERT_NE(library.Find("bang"), nullptr);
    EXPECT_GT(library.Find("bang")->Length(), 0.0f);

    AudioClipLibrary another;  // a second boot renders nothing again
    Synth::BuildSet(another, SET);
    EXPECT_EQ(another.Find("bang")->Samples().data(), library.Find("bang")->Samples().data());

    // Another set's sound of the same name is its own.
    const SynthSound other[] = {{"bang", 0.5f, false, HUM, 0.0f, 0.5f}};
    AudioClipLibrary third;
    Synth::BuildSet(third, other);
    EXPECT_NE(third.Find("bang")->FrameCount(), library.Find("bang")->FrameCount());
}

// A set's clips know their length at once and make their samples on first use: the same
// samples a direct rendering gives.
TEST(SynthTest, SetClipsRenderOnFirstUseAsTheyWouldAtOnce) {
    const SynthSound own[] = {{"deferred.bang", 0.3f, false, BANG, 1.0f, 0.7f},
                              {"deferred.hum", 0.7f, true, HUM, 0.3f, 0.6f}};
    AudioClipLibrary library;
    ASSERT_EQ(Synth::BuildSet(library, own, 5), 2u);
    for (const SynthSound& sound : own) {
        SCOPED_TRACE(std::string(sound.name));
        AudioClip* clip = library.Find(sound.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->Rendered());
        const auto direct = Synth::Render(sound, 5);
        EXPECT_EQ(clip->FrameCount(), direct->FrameCount());
        EXPECT_FLOAT_EQ(clip->Length(), direct->Length());
        EXPECT_EQ(clip->Loopable(), sound.loop);
        EXPECT_FALSE(clip->Rendered()) << "length and loop come from the recipe";
        EXPECT_TRUE(std::ranges::equal(clip->Samples(), direct->Samples()));
        EXPECT_TRUE(clip->Rendered());
    }
}

// A renderer that breaks its promise (wrong length, a NaN, nothing) leaves a silent clip of the
// promised length rather than a short buffer the mixer would read past.
TEST(SynthTest, ADeferredClipThatCannotBeMadePlaysSilenceOfItsLength) {
    using Samples = std::shared_ptr<const std::vector<float>>;
    const std::pair<const char*, AudioClip::Renderer> cases[] = {
        {"short", [] { return std::make_shared<const std::vector<float>>(10, 0.5f); }},
        {"nan", [] { return std::make_shared<const std::vector<float>>(100, std::nanf("")); }},
        {"nothing", [] { return Samples(); }},
    };
    for (const auto& [name, render] : cases) {
        SCOPED_TRACE(name);
        auto clip = AudioClip::Deferred(name, 100, 44100, false, render);
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->Samples().size(), 100u);
        EXPECT_EQ(Peak(clip->Samples()), 0.0f);
    }
    EXPECT_EQ(AudioClip::Deferred("norate", 100, 0, false, [] { return Samples(); }), nullptr);
    EXPECT_EQ(AudioClip::Deferred("norender", 100, 44100, false, nullptr), nullptr);
}

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/Synth.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

float Peak(std::span<const float> s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

}  // namespace

TEST(SynthTest, TheWholeSetIsShortMonoAndAudible) {
    std::set<std::string> names;
    for (const SynthSound& sound : Synth::SoundSet()) {
        SCOPED_TRACE(std::string(sound.name));
        EXPECT_TRUE(names.insert(std::string(sound.name)).second) << "names are unique";
        auto clip = Synth::Render(sound);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->SampleRate(), 44100u);
        EXPECT_EQ(clip->FrameCount(), static_cast<uint32_t>(std::lround(sound.length * 44100)));
        EXPECT_EQ(clip->Loopable(), sound.loop);
        EXPECT_NEAR(Peak(clip->Samples()), sound.peak, 1e-4f);
        if (!sound.loop) {
            EXPECT_LE(sound.length, 2.0f) << "effects are short";
        }
    }
    for (const char* wanted : {"shot.rifle", "shot.shotgun", "shot.uzi", "shot.rocket", "loop.flamethrower",
                               "loop.laser", "hit", "creature.growl", "creature.death", "coin", "diamond", "upgrade",
                               "unlock", "click", "victory", "defeat", "barrier.break", "barrier.rebuild",
                               "explosion"})
        EXPECT_TRUE(names.count(wanted)) << wanted;
}

TEST(SynthTest, SameSeedSameSamples) {
    const SynthSound* rifle = Synth::FindSound("shot.rifle");
    ASSERT_NE(rifle, nullptr);
    auto a = Synth::Render(*rifle, 7);
    auto b = Synth::Render(*rifle, 7);
    auto c = Synth::Render(*rifle, 8);
    EXPECT_TRUE(std::ranges::equal(a->Samples(), b->Samples()));
    EXPECT_FALSE(std::ranges::equal(a->Samples(), c->Samples())) << "noise follows the seed";
}

// The join of a loop must be no rougher than the roughest step inside it.
TEST(SynthTest, LoopsJoinWithoutAClick) {
    for (const SynthSound& sound : Synth::SoundSet()) {
        if (!sound.loop) continue;
        SCOPED_TRACE(std::string(sound.name));
        auto clip = Synth::Render(sound);
        const auto s = clip->Samples();
        float roughest = 0;
        for (size_t i = 1; i < s.size(); ++i) roughest = std::max(roughest, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), roughest);
    }
}

TEST(SynthTest, BuildSoundSetFillsTheLibraryOnce) {
    AudioClipLibrary library;
    EXPECT_EQ(Synth::BuildSoundSet(library), Synth::SoundSet().size());
    EXPECT_EQ(Synth::BuildSoundSet(library), 0u);
    ASSERT_NE(library.Find("coin"), nullptr);
    EXPECT_GT(library.Find("coin")->Length(), 0.0f);

    AudioClipLibrary another;  // a second boot renders nothing again
    Synth::BuildSoundSet(another);
    EXPECT_EQ(another.Find("coin")->Samples().data(), library.Find("coin")->Samples().data());
}

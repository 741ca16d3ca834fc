/*
 * Renders every sound of the game's set and measures the samples, then looks up by name the sounds
 * the game needs. An unknown name must give null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "combat/GameSounds.h"

using engine::Synth;
using engine::SynthSound;

TEST(GameSoundsTest, TheWholeSetIsUniqueShortAudibleAndLoopsCleanly) {
    std::set<std::string> names;
    for (const SynthSound& sound : GameSounds::Set()) {
        SCOPED_TRACE(std::string(sound.name));
        EXPECT_TRUE(names.insert(std::string(sound.name)).second) << "names are unique";
        auto clip = Synth::Render(sound);
        ASSERT_NE(clip, nullptr);
        const auto s = clip->Samples();
        float peak = 0, roughest = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            peak = std::max(peak, std::fabs(s[i]));
            // The largest step between neighbouring samples is the yardstick for a loop's seam. If
            // it is 0.2, a jump of 0.15 from the last sample back to the first is no harsher than
            // the sound itself. The first sample has no neighbour before it and is skipped.
            if (i) roughest = std::max(roughest, std::fabs(s[i] - s[i - 1]));
        }
        EXPECT_NEAR(peak, sound.peak, 1e-4f);
        if (sound.loop) EXPECT_LE(std::fabs(s.front() - s.back()), roughest) << "loops join without a click";
        else EXPECT_LE(sound.length, 2.0f) << "effects are short";
    }
    for (const char* wanted :
         {"shot.rifle", "shot.shotgun", "shot.uzi", "shot.rocket", "shot.quadrocket", "shot.deagle", "loop.flamethrower", "loop.laser", "hit",
          "creature.growl", "creature.death", "coin", "diamond", "upgrade", "unlock", "click", "victory", "defeat",
          "barrier.break", "barrier.rebuild", "explosion"}) {
        EXPECT_TRUE(names.count(wanted)) << wanted;
        EXPECT_NE(GameSounds::Find(wanted), nullptr) << wanted;
    }
    EXPECT_EQ(GameSounds::Find("no.such.sound"), nullptr);
}

#pragma once
// The game's sounds, synthesised (each on first use) since the game ships no recordings: shots, loops,
// hits, creatures, pick-ups, interface, jingles and the music, each under the clip name the
// game plays it by ("shot.rifle", "barrier.break", ...).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/audio/Synth.h"

namespace engine {
class AudioClipLibrary;
}

class GameSounds {
public:
    static std::span<const engine::SynthSound> Set();
    static const engine::SynthSound* Find(std::string_view name);
    // Puts the set into the library; each clip renders on first use, once per process (later
    // boots share the samples).
    static size_t BuildInto(engine::AudioClipLibrary& library, uint64_t seed = 1);
};

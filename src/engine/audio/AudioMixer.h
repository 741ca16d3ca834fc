#pragma once
// Mixes every playing source into one mono buffer. Mixing into a caller-owned buffer
// allocates nothing; the output is clamped to [-1, 1] so loud overlaps clip, not wrap.
#include <cstdint>
#include <span>

namespace engine {

class AudioSource;

class AudioMixer {
public:
    // out is overwritten with the mix of `frames` frames at `outputRate`.
    static void Mix(std::span<AudioSource* const> sources, float listenerVolume, float* out, uint32_t frames,
                    uint32_t outputRate);
    // Moves every source on by `frames` without rendering (nobody listens).
    static void Advance(std::span<AudioSource* const> sources, uint32_t frames, uint32_t outputRate);
    // Float [-1, 1] to signed 16-bit, clamping.
    static void ToInt16(std::span<const float> in, int16_t* out);
};

}  // namespace engine

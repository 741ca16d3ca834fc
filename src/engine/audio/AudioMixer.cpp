/*
 * Sums the sources into one buffer, or only moves them on, and converts float samples to 16-bit.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"

namespace engine {

void AudioMixer::Mix(std::span<AudioSource* const> sources, float listenerVolume, float* out, uint32_t frames,
                     uint32_t outputRate) {
    std::fill(out, out + frames, 0.0f);
    for (AudioSource* s : sources) s->Render(out, frames, outputRate, listenerVolume);
    // Clamped only after all sources are summed, so opposite signs can still cancel: 0.8 + 0.7 -
    // 0.6 gives 0.9, where clamping along the way would give 0.4.
    for (uint32_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Advance(std::span<AudioSource* const> sources, uint32_t frames, uint32_t outputRate) {
    for (AudioSource* s : sources) s->Render(nullptr, frames, outputRate, 0.0f);
}

void AudioMixer::ToInt16(std::span<const float> in, int16_t* out) {
    for (size_t i = 0; i < in.size(); ++i) {
        const float v = std::clamp(in[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
    }
}

}  // namespace engine

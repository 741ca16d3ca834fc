/*
 * Renders sounds from layered oscillator recipes. Each layer has a gliding pitch, an envelope and
 * optional vibrato and low-pass, and is added into a shared buffer; the sum then goes through loop
 * joining, saturation and peak scaling, in that order. One random generator runs through all the
 * layers of a sound, so reordering or adding noise layers changes the noise of those after them.
 * BuildSet adds only deferred clips, whose samples come from Render through a process-wide cache
 * when first needed.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/base/Fnv1a.h"
#include "engine/base/Random.h"

namespace engine {
namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float END_FADE_SECONDS = 0.003f;  // keeps a cut-off layer from clicking
constexpr size_t CONTROL_BLOCK = 32;        // samples between control-rate updates

uint64_t HashName(std::string_view name) { return Fnv1a::Of(name); }

// The phase counts turns, not radians. Noise ignores it and draws a new value for each sample.
float Oscillate(Wave wave, float phase, Random& rng) {
    switch (wave) {
        case Wave::Sine: return std::sin(TWO_PI * phase);
        case Wave::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw: return 2.0f * phase - 1.0f;
        case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Noise: return rng.Value() * 2.0f - 1.0f;
    }
    return 0.0f;
}

// Rises linearly over the attack, then falls as (1 - u) to the power of decay over the rest of the
// layer: with decay 2 the level is 0.25 halfway down. A decay of 0 holds full level.
float Envelope(const SynthLayer& l, float t) {
    if (l.attack > 0.0f && t < l.attack) return t / l.attack;
    if (l.decay <= 0.0f) return 1.0f;
    const float span = l.duration - l.attack;
    if (span <= 0.0f) return 0.0f;
    const float u = std::clamp((t - l.attack) / span, 0.0f, 1.0f);
    return l.decay == 1.0f ? 1.0f - u : std::pow(1.0f - u, l.decay);
}

// Smoothing factor of a one-pole low-pass: near 0 the output barely follows the input, and at 1 it
// passes unchanged.
float PoleCoefficient(float cutoff) { return 1.0f - std::exp(-TWO_PI * cutoff / Synth::SAMPLE_RATE); }

// `held`: the layer runs on past its end into the loop tail, without a fade.
void RenderLayer(const SynthLayer& l, std::vector<float>& buf, uint32_t heldExtra, Random& rng) {
    const float rate = static_cast<float>(Synth::SAMPLE_RATE);
    const auto first = static_cast<size_t>(std::lround(std::max(0.0f, l.start) * rate));
    const auto own = static_cast<size_t>(std::lround(std::max(0.0f, l.duration) * rate));
    if (first >= buf.size() || own == 0) return;
    const size_t count = std::min(buf.size() - first, own + heldExtra);
    const size_t fade = heldExtra ? 0 : static_cast<size_t>(END_FADE_SECONDS * rate);

    const float glide = l.freqEnd > 0.0f && l.freqStart > 0.0f ? l.freqEnd / l.freqStart : 1.0f;
    // Applied once per sample, this makes the glide even in pitch rather than in hertz: from 880
    // to 440 Hz it passes about 622 Hz halfway, not 660.
    const float stepFactor = std::pow(glide, 1.0f / static_cast<float>(own));
    const bool filtered = l.lowPass > 0.0f;
    const float cutGlide = filtered && l.lowPassEnd > 0.0f ? l.lowPassEnd / l.lowPass : 1.0f;
    float freq = l.freqStart;
    float phase = 0.0f;
    float pole = filtered ? PoleCoefficient(l.lowPass) : 1.0f;
    float filterState = 0.0f;

    // Envelope, vibrato and cutoff change slowly: work them out once a block and
    // interpolate the first two across it (pow and sin per sample cost most of the time).
    const auto control = [&](size_t i, float& env, float& vib) {
        const float t = static_cast<float>(i) / rate;
        // Time is capped at the duration, so a held tail keeps the envelope's final level while
        // the vibrato runs on.
        env = Envelope(l, std::min(t, l.duration));
        vib = l.vibratoHz > 0.0f ? 1.0f + l.vibratoDepth * std::sin(TWO_PI * l.vibratoHz * t) : 1.0f;
    };
    float envA = 0.0f, vibA = 1.0f;
    control(0, envA, vibA);
    for (size_t blockStart = 0; blockStart < count; blockStart += CONTROL_BLOCK) {
        const size_t blockEnd = std::min(count, blockStart + CONTROL_BLOCK);
        float envB = 0.0f, vibB = 1.0f;
        control(blockEnd, envB, vibB);
        if (filtered && cutGlide != 1.0f) {
            const float u = std::min(1.0f, static_cast<float>(blockStart) / static_cast<float>(own));
            pole = PoleCoefficient(l.lowPass * std::pow(cutGlide, u));
        }
        const float inv = 1.0f / static_cast<float>(blockEnd - blockStart);
        for (size_t i = blockStart; i < blockEnd; ++i) {
            const float w = static_cast<float>(i - blockStart) * inv;
            float x = Oscillate(l.wave, phase, rng);
            phase += freq * (vibA + (vibB - vibA) * w) / rate;
            // Dropping whole turns keeps the phase small, so float precision does not fade over a
            // long sound.
            phase -= std::floor(phase);
            // The glide stops at the layer's own end; a held tail stays on the final frequency.
            if (i < own) freq *= stepFactor;
            if (filtered) {
                filterState += pole * (x - filterState);
                if (std::fabs(filterState) < 1e-20f) filterState = 0.0f;  // no denormals
                x = filterState;
            }
            float env = envA + (envB - envA) * w;
            // Linear fade over the last samples: with fade 100 and count 1000 the factor is 0.99
            // at sample 901 and 0.01 at 999.
            if (fade && i + fade > count) env *= static_cast<float>(count - i) / static_cast<float>(fade);
            buf[first + i] += l.gain * env * x;
        }
        // The end of this block is the start of the next, so the interpolated curves have no jumps
        // between blocks.
        envA = envB;
        vibA = vibB;
    }
}

size_t FrameCountOf(const SynthSound& sound) {
    return static_cast<size_t>(std::lround(std::max(0.0f, sound.length) * Synth::SAMPLE_RATE));
}

// Set sounds have unique names, so name and seed identify a rendering. The clip is deferred:
// its samples are rendered on first use, once per process.
std::unique_ptr<AudioClip> DeferSetSound(const SynthSound& sound, uint64_t seed) {
    const auto render = [sound, seed]() -> std::shared_ptr<const std::vector<float>> {
        static std::mutex mutex;
        // Keyed by the recipe's own table as well as its name: two sets may share a name.
        static std::map<std::tuple<std::string, const SynthLayer*, uint64_t>,
                        std::shared_ptr<const std::vector<float>>>
            cache;
        // Held through the rendering, so threads asking for the same sound do not both render it.
        std::lock_guard lock(mutex);
        auto& slot = cache[{std::string(sound.name), sound.layers.data(), seed}];
        if (!slot) {
            auto clip = Synth::Render(sound, seed);
            // The slot stays empty on failure, so a later request for this key tries again.
            if (!clip) return nullptr;
            slot = std::make_shared<const std::vector<float>>(clip->Samples().begin(), clip->Samples().end());
        }
        return slot;
    };
    // The length comes from the same function Render uses, so the promised frame count matches the
    // samples made later.
    return AudioClip::Deferred(std::string(sound.name), static_cast<uint32_t>(FrameCountOf(sound)),
                               Synth::SAMPLE_RATE, sound.loop, render);
}

}  // namespace

std::unique_ptr<AudioClip> Synth::Render(const SynthSound& sound, uint64_t seed) {
    const size_t frames = FrameCountOf(sound);
    const bool loop = sound.loop && frames > 0;
    // At most half the loop, so a short sound is not all crossfade.
    const size_t tail = loop ? std::min(frames / 2, static_cast<size_t>(LOOP_CROSSFADE * SAMPLE_RATE)) : 0;
    // Mixing in the name gives sounds built with one seed different noise.
    Random rng(seed ^ HashName(sound.name));

    // In a loop, layers that run to the end are held on into a tail that is faded over
    // the head; anything else that rings past the end wraps round onto the start.
    const auto reachesEnd = [&sound](const SynthLayer& l) { return l.start + l.duration >= sound.length - 1e-4f; };
    size_t span = frames;
    if (loop)
        for (const SynthLayer& l : sound.layers)
            if (!reachesEnd(l))
                span = std::max(span, static_cast<size_t>(std::ceil((l.start + l.duration) * SAMPLE_RATE)));
    std::vector<float> buf(span, 0.0f);
    std::vector<float> held(loop ? frames + tail : 0, 0.0f);

    for (const SynthLayer& layer : sound.layers) {
        if (loop && reachesEnd(layer)) RenderLayer(layer, held, static_cast<uint32_t>(tail), rng);
        else RenderLayer(layer, buf, 0u, rng);
    }

    if (loop) {
        // The remainder lets a long ring wrap more than once: in a loop of 100 frames, sample 250
        // lands on 50.
        for (size_t i = frames; i < span; ++i) buf[i % frames] += buf[i];
        buf.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            float h = held[i];
            if (i < tail) {
                const float w = static_cast<float>(i) / static_cast<float>(tail);
                // At i = 0 this is wholly held[frames], the sample that would have followed the
                // loop's last one, so the wave runs on across the join; the weight then moves to
                // the head's own samples by the end of the tail.
                h = h * w + held[frames + i] * (1.0f - w);
            }
            buf[i] += h;
        }
    }

    if (sound.drive > 0.0f) {
        const float k = 1.0f + sound.drive;
        // Maps an input of 1 back to 1, so drive bends the curve without moving full scale.
        const float norm = 1.0f / std::tanh(k);
        for (float& x : buf) x = std::tanh(x * k) * norm;
    }

    float peak = 0.0f;
    for (const float x : buf) peak = std::max(peak, std::fabs(x));
    // A silent buffer is left alone, which avoids dividing by zero. Otherwise the loudest sample
    // ends up at sound.peak whatever the layer gains add up to.
    if (peak > 0.0f) {
        const float scale = sound.peak / peak;
        for (float& x : buf) x *= scale;
    }
    return AudioClip::Create(std::string(sound.name), std::move(buf), SAMPLE_RATE, sound.loop);
}

size_t Synth::BuildSet(AudioClipLibrary& library, std::span<const SynthSound> sounds, uint64_t seed) {
    size_t added = 0;
    for (const SynthSound& s : sounds) {
        // Add returns the existing clip for a taken name, which would be counted as added, so such
        // names are skipped first.
        if (library.Contains(s.name)) continue;
        if (library.Add(DeferSetSound(s, seed))) ++added;
    }
    return added;
}

}  // namespace engine

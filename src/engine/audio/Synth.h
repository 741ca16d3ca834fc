#pragma once
// Procedural sound effects: each sound is a few layers of oscillator or noise with a
// pitch glide, an envelope and a low-pass, summed, optionally driven and normalised.
// Rendering is deterministic: the same sound and seed give the same samples.
// Loops are rendered a little long and their tail folded over their head so they
// repeat without a click.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipLibrary;

enum class Wave : uint8_t { Sine, Square, Saw, Triangle, Noise };

struct SynthLayer {
    Wave wave = Wave::Sine;
    float start = 0.0f;        // seconds into the sound
    float duration = 0.1f;     // seconds
    float freqStart = 440.0f;  // Hz, ignored by noise
    float freqEnd = 0.0f;      // exponential glide target; 0 holds freqStart
    float gain = 1.0f;
    float attack = 0.002f;    // seconds of linear rise
    float decay = 1.0f;       // fall after the attack: 0 holds, 1 linear, higher falls faster
    float lowPass = 0.0f;     // one-pole cutoff in Hz; 0 leaves the layer open
    float lowPassEnd = 0.0f;  // exponential glide of the cutoff; 0 holds it
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the frequency
};

struct SynthSound {
    std::string_view name;
    float length = 0.1f;  // seconds
    bool loop = false;
    std::span<const SynthLayer> layers;
    float drive = 0.0f;  // soft saturation of the sum; 0 is clean
    float peak = 0.8f;   // normalised peak level
};

class Synth {
public:
    static constexpr uint32_t SAMPLE_RATE = 44100;
    static constexpr float LOOP_CROSSFADE = 0.05f;  // seconds folded over the start of a loop

    static std::unique_ptr<AudioClip> Render(const SynthSound& sound, uint64_t seed = 1);
    // Puts a set of sounds into the library, skipping names it already holds; returns how
    // many clips were added. Each clip's samples are rendered when first used (a headless
    // run never uses them), once per process and shared by every clip made from it (every
    // engine boot, every test), so the set must live for the process (a static table).
    static size_t BuildSet(AudioClipLibrary& library, std::span<const SynthSound> sounds, uint64_t seed = 1);
};

}  // namespace engine

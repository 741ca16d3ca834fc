// The game's sound set as synth recipes. Times in seconds, frequencies in Hz.
#include "combat/GameSounds.h"

#include <array>
#include <vector>

using engine::SynthLayer;
using engine::SynthSound;
using engine::Wave;

namespace {

// Base of all recipes. Fields not set here, attack and vibrato among them, keep SynthLayer's
// defaults until a wrapper below changes them. Recipes pass 0 as the second frequency where a
// layer names a single pitch, and a real one where the pitch moves.
constexpr SynthLayer Tone(Wave wave, float start, float duration, float from, float to, float gain, float decay,
                          float lowPass = 0.0f) {
    SynthLayer l;
    l.wave = wave;
    l.start = start;
    l.duration = duration;
    l.freqStart = from;
    l.freqEnd = to;
    l.gain = gain;
    l.decay = decay;
    l.lowPass = lowPass;
    return l;
}

// Noise has no pitch, so both frequencies are 0 and the sound is shaped by a low-pass cutoff
// instead, given as a start and an end value. Unlike Tone it always sets the attack, to 2 ms
// unless told otherwise.
constexpr SynthLayer Noise(float start, float duration, float lowPass, float lowPassEnd, float gain, float decay,
                           float attack = 0.002f) {
    SynthLayer l = Tone(Wave::Noise, start, duration, 0.0f, 0.0f, gain, decay, lowPass);
    l.lowPassEnd = lowPassEnd;
    l.attack = attack;
    return l;
}

// Takes a copy and returns it changed, so the wrappers nest around Tone and Noise; where two set
// the same field, the outer one wins.
constexpr SynthLayer Attack(SynthLayer l, float attack) {
    l.attack = attack;
    return l;
}

constexpr SynthLayer Vibrato(SynthLayer l, float hz, float depth) {
    l.vibratoHz = hz;
    l.vibratoDepth = depth;
    return l;
}

// For loops: an attack or decay would be heard again at every repeat. It has to wrap Noise from
// the outside, because Noise sets an attack of its own.
constexpr SynthLayer Held(SynthLayer l) {
    l.attack = 0.0f;
    l.decay = 0.0f;
    return l;
}

using W = Wave;

// Notes
constexpr float E4 = 329.63f, F4 = 349.23f, FS4 = 369.99f, G4 = 392.0f;
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, B5 = 987.77f;
// An octave doubles the frequency: C5 is 523.25, C6 1046.5 and C7 2093.
constexpr float C6 = 1046.5f, D6 = 1174.66f, E6 = 1318.51f, G6 = 1567.98f, A6 = 1760.0f, B6 = 1975.53f;
constexpr float C7 = 2093.0f, D7 = 2349.32f, E7 = 2637.02f, G7 = 3135.96f;

// A noise crack over a sine thump that drops from 160 to 55 Hz.
constexpr SynthLayer RIFLE[] = {
    Noise(0, 0.12f, 6000, 1500, 1.0f, 3.0f),
    Tone(W::Sine, 0, 0.09f, 160, 55, 0.8f, 2.0f),
};
// The long noise is the body, the 50 ms layer with the 9000 Hz cutoff adds the snap, and the sine
// adds the thump.
constexpr SynthLayer SHOTGUN[] = {
    Noise(0, 0.35f, 4000, 600, 1.0f, 2.5f),
    Noise(0, 0.05f, 9000, 0, 0.5f, 4.0f),
    Tone(W::Sine, 0, 0.18f, 110, 40, 1.0f, 1.5f),
};
constexpr SynthLayer UZI[] = {
    Noise(0, 0.07f, 7000, 2500, 1.0f, 3.0f),
    Tone(W::Square, 0, 0.03f, 900, 300, 0.35f, 2.0f, 5000),
};
// The 30 ms attack, against the usual 2 ms, makes the launch swell instead of crack.
constexpr SynthLayer ROCKET[] = {
    Noise(0, 0.7f, 1800, 300, 1.0f, 1.5f, 0.03f),
    Tone(W::Saw, 0, 0.5f, 180, 70, 0.4f, 1.0f, 900),
};
// Four equal bursts start 60 ms apart, one for each rocket. From 0.18 to 0.5 seconds all four
// sound together and their gains add up, so raising the 0.7 counts fourfold there.
constexpr SynthLayer QUAD_ROCKET[] = {
    Noise(0.00f, 0.5f, 2000, 400, 0.7f, 2.0f, 0.02f), Noise(0.06f, 0.5f, 2000, 400, 0.7f, 2.0f, 0.02f),
    Noise(0.12f, 0.5f, 2000, 400, 0.7f, 2.0f, 0.02f), Noise(0.18f, 0.5f, 2000, 400, 0.7f, 2.0f, 0.02f),
    Tone(W::Saw, 0, 0.6f, 200, 70, 0.3f, 1.0f, 800),
};
// The first layer has the highest cutoff of the set, 11000 Hz, but lasts only 40 ms; the weight
// comes from the sine falling to 35 Hz.
constexpr SynthLayer DESERT_EAGLE[] = {
    Noise(0, 0.04f, 11000, 4000, 1.0f, 4.0f),
    Noise(0, 0.3f, 2500, 400, 0.7f, 2.0f),
    Tone(W::Sine, 0, 0.25f, 90, 35, 1.0f, 1.2f),
};
constexpr SynthLayer DRONE_SHOT[] = {
    Noise(0, 0.06f, 8000, 3000, 0.8f, 3.0f),
    Tone(W::Square, 0, 0.04f, 1400, 600, 0.3f, 2.0f, 6000),
};
// Every layer fills the whole second of the loop, since a shorter one would leave a gap at each
// repeat. The 70 Hz tone and its 5 Hz vibrato both complete whole cycles in that second, so the
// end meets the start.
constexpr SynthLayer FLAMETHROWER[] = {
    Held(Noise(0, 1.0f, 700, 0, 1.0f, 0.0f)),
    Held(Noise(0, 1.0f, 2500, 0, 0.35f, 0.0f)),
    Held(Vibrato(Tone(W::Sine, 0, 1.0f, 70, 0, 0.25f, 0.0f), 5, 0.1f)),
};
// 440, 880 and 1320 Hz are the first three harmonics of one tone. These and the 6 Hz vibrato fit
// whole cycles into the one second loop; a value such as 440.5 would jump in phase at the seam.
constexpr SynthLayer LASER[] = {
    Held(Vibrato(Tone(W::Saw, 0, 1.0f, 440, 0, 0.5f, 0.0f, 3000), 6, 0.02f)),
    Held(Vibrato(Tone(W::Sine, 0, 1.0f, 880, 0, 0.4f, 0.0f), 6, 0.02f)),
    Held(Tone(W::Square, 0, 1.0f, 1320, 0, 0.1f, 0.0f, 4000)),
};
constexpr SynthLayer HIT[] = {
    Noise(0, 0.05f, 3000, 0, 0.8f, 3.0f),
    Tone(W::Sine, 0, 0.08f, 320, 120, 1.0f, 2.0f),
};
// Both layers carry the same 80 ms attack, so the breath swells together with the voice.
constexpr SynthLayer GROWL[] = {
    Attack(Vibrato(Tone(W::Saw, 0, 0.75f, 95, 70, 1.0f, 1.0f, 800), 9, 0.08f), 0.08f),
    Noise(0, 0.7f, 500, 0, 0.3f, 1.0f, 0.08f),
};
// Built like GROWL, but the voice falls further, from 140 to 45 Hz, and starts faster.
constexpr SynthLayer CREATURE_DEATH[] = {
    Attack(Vibrato(Tone(W::Saw, 0, 0.85f, 140, 45, 1.0f, 1.5f, 900), 7, 0.1f), 0.02f),
    Noise(0, 0.3f, 1200, 0, 0.4f, 2.0f),
};
// The first note has no decay and ends at 0.07 seconds, exactly where the second begins.
constexpr SynthLayer COIN[] = {
    Tone(W::Square, 0, 0.07f, B5, 0, 0.5f, 0.0f, 6000),
    Tone(W::Square, 0.07f, 0.2f, E6, 0, 0.5f, 1.5f, 6000),
};
// Notes start every 0.08 seconds but last 0.1, so neighbours overlap by 20 ms and the run has no
// gaps.
constexpr SynthLayer COINS_ALL[] = {
    Tone(W::Square, 0.00f, 0.1f, E6, 0, 0.35f, 1.5f, 6000),  Tone(W::Square, 0.08f, 0.1f, G6, 0, 0.35f, 1.5f, 6000),
    Tone(W::Square, 0.16f, 0.1f, A6, 0, 0.35f, 1.5f, 6000),  Tone(W::Square, 0.24f, 0.1f, B6, 0, 0.35f, 1.5f, 6000),
    Tone(W::Square, 0.32f, 0.25f, C7, 0, 0.35f, 1.5f, 6000),
};
// A C major chord spread upwards, one note every 0.06 seconds.
constexpr SynthLayer DIAMOND[] = {
    Tone(W::Triangle, 0.00f, 0.25f, G6, 0, 0.6f, 2.0f),
    Tone(W::Triangle, 0.06f, 0.25f, C7, 0, 0.6f, 2.0f),
    Tone(W::Triangle, 0.12f, 0.3f, E7, 0, 0.6f, 2.0f),
    Tone(W::Sine, 0.18f, 0.3f, G7, 0, 0.3f, 2.0f),
};
// The sweep ends on D6 at 0.3 seconds, and the D6 chime enters 20 ms earlier to take over that
// pitch. The chimes end at 0.58 and 0.6, which uses up the clip's length in Set.
constexpr SynthLayer UPGRADE[] = {
    Tone(W::Square, 0, 0.3f, G4, D6, 0.5f, 0.5f, 3000),
    Tone(W::Triangle, 0.28f, 0.3f, D6, 0, 0.6f, 1.5f),
    Tone(W::Triangle, 0.34f, 0.26f, G6, 0, 0.4f, 1.5f),
};
// 660 to 990 Hz is a step up of a fifth.
constexpr SynthLayer CLICK_UPGRADE[] = {
    Tone(W::Square, 0, 0.04f, 660, 0, 0.5f, 1.0f, 4000),
    Tone(W::Sine, 0.04f, 0.08f, 990, 0, 0.6f, 2.0f),
};
constexpr SynthLayer UNLOCK[] = {
    Tone(W::Triangle, 0, 0.35f, G5, 0, 0.7f, 1.5f),
    Tone(W::Triangle, 0.12f, 0.6f, D6, 0, 0.7f, 1.5f),
    Tone(W::Sine, 0.12f, 0.5f, D7, 0, 0.2f, 2.0f),
};
constexpr SynthLayer CLICK[] = {
    Tone(W::Sine, 0, 0.03f, 1100, 700, 1.0f, 2.0f),
    Noise(0, 0.01f, 6000, 0, 0.3f, 3.0f),
};
constexpr SynthLayer EQUIP[] = {
    Noise(0, 0.04f, 5000, 0, 0.5f, 3.0f),
    Tone(W::Square, 0.05f, 0.06f, 220, 0, 0.5f, 2.0f, 2000),
    Noise(0.1f, 0.05f, 3000, 0, 0.6f, 3.0f),
};
// A C major arpeggio in back to back notes of 0.15 seconds; the final C6 rings for 0.8 with the C
// an octave below it.
constexpr SynthLayer VICTORY[] = {
    Tone(W::Triangle, 0.00f, 0.15f, C5, 0, 0.6f, 0.5f), Tone(W::Triangle, 0.15f, 0.15f, E5, 0, 0.6f, 0.5f),
    Tone(W::Triangle, 0.30f, 0.15f, G5, 0, 0.6f, 0.5f), Tone(W::Triangle, 0.45f, 0.8f, C6, 0, 0.7f, 1.5f),
    Tone(W::Sine, 0.45f, 0.8f, C5, 0, 0.4f, 1.5f),
};
// Four notes falling by semitones. The last runs from 0.9 to 1.6 seconds, the full clip length, so
// a longer ending needs a longer entry in Set.
constexpr SynthLayer DEFEAT[] = {
    Tone(W::Saw, 0.0f, 0.3f, G4, 0, 0.6f, 0.6f, 1500),
    Tone(W::Saw, 0.3f, 0.3f, FS4, 0, 0.6f, 0.6f, 1500),
    Tone(W::Saw, 0.6f, 0.3f, F4, 0, 0.6f, 0.6f, 1500),
    Vibrato(Tone(W::Saw, 0.9f, 0.7f, E4, 0, 0.6f, 1.2f, 1500), 5, 0.01f),
};
// The arpeggio notes overlap into a chord while the quiet triangle slides up two octaves, from 400
// to 1600 Hz.
constexpr SynthLayer REVIVE[] = {
    Tone(W::Sine, 0.00f, 0.3f, C5, 0, 0.5f, 1.5f), Tone(W::Sine, 0.08f, 0.3f, E5, 0, 0.5f, 1.5f),
    Tone(W::Sine, 0.16f, 0.3f, G5, 0, 0.5f, 1.5f), Tone(W::Sine, 0.24f, 0.3f, C6, 0, 0.5f, 1.5f),
    Tone(W::Sine, 0.32f, 0.5f, E6, 0, 0.5f, 1.5f), Tone(W::Triangle, 0, 0.5f, 400, 1600, 0.2f, 1.0f),
};
constexpr SynthLayer BARRIER_BREAK[] = {
    Noise(0, 0.5f, 2500, 400, 1.0f, 2.0f),
    Tone(W::Square, 0, 0.3f, 90, 40, 0.6f, 1.5f, 600),
    Noise(0.12f, 0.2f, 1500, 0, 0.5f, 3.0f),
};
// Two knocks, each a low sine with a noise tick at the same start, then a rising sweep.
constexpr SynthLayer BARRIER_REBUILD[] = {
    Tone(W::Sine, 0, 0.06f, 180, 0, 0.8f, 3.0f),          Noise(0, 0.03f, 2000, 0, 0.3f, 3.0f),
    Tone(W::Sine, 0.15f, 0.06f, 200, 0, 0.8f, 3.0f),      Noise(0.15f, 0.03f, 2000, 0, 0.3f, 3.0f),
    Tone(W::Triangle, 0.25f, 0.2f, 500, 900, 0.4f, 1.0f),
};
constexpr SynthLayer EXPLOSION[] = {
    Noise(0, 1.2f, 3000, 200, 1.0f, 2.0f, 0.005f),
    Tone(W::Sine, 0, 0.7f, 70, 28, 1.0f, 1.2f),
};
constexpr SynthLayer CHEST_FALL[] = {
    Tone(W::Sine, 0, 0.2f, 100, 45, 1.0f, 2.0f),
    Noise(0, 0.15f, 900, 0, 0.6f, 2.5f),
};
// The fast 18 Hz vibrato on a rising saw gives the creak; the chime starts at 0.5 seconds, when
// the saw ends.
constexpr SynthLayer CHEST_OPEN[] = {
    Attack(Vibrato(Tone(W::Saw, 0, 0.5f, 180, 320, 0.5f, 0.8f, 1200), 18, 0.05f), 0.05f),
    Tone(W::Triangle, 0.5f, 0.2f, 660, 0, 0.4f, 2.0f),
};
constexpr SynthLayer CHEST_REWARD[] = {
    Tone(W::Triangle, 0.00f, 0.5f, G5, 0, 0.5f, 1.5f), Tone(W::Triangle, 0.08f, 0.5f, C6, 0, 0.5f, 1.5f),
    Tone(W::Triangle, 0.16f, 0.5f, E6, 0, 0.5f, 1.5f), Tone(W::Triangle, 0.24f, 0.5f, G6, 0, 0.5f, 1.5f),
    Tone(W::Sine, 0.3f, 0.6f, G7, 0, 0.2f, 2.0f),
};

// Background music: eight seconds in A minor at 120 beats a minute, Am F G Am.
std::span<const SynthLayer> MusicLayers() {
    // Static because the returned span points into this vector, which must outlive the call; the
    // lambda fills it once, on the first call.
    static const std::vector<SynthLayer> layers = [] {
        std::vector<SynthLayer> out;
        constexpr float BASS[4] = {110.0f, 87.31f, 98.0f, 110.0f};
        constexpr std::array<std::array<float, 4>, 4> ARPEGGIO = {{
            {440.0f, 523.25f, 659.25f, 523.25f},
            {349.23f, 440.0f, 523.25f, 440.0f},
            {392.0f, 493.88f, 587.33f, 493.88f},
            {440.0f, 523.25f, 659.25f, 880.0f},
        }};
        for (int bar = 0; bar < 4; ++bar) {
            // At 120 beats a minute a beat is 0.5 seconds and a bar of four is 2, so the last bar
            // runs from 6 to 8.
            const float barStart = 2.0f * static_cast<float>(bar);
            out.push_back(Tone(W::Triangle, barStart, 1.0f, BASS[bar], 0, 0.6f, 0.7f));
            out.push_back(Tone(W::Triangle, barStart + 1.0f, 1.0f, BASS[bar], 0, 0.5f, 0.7f));
            for (int step = 0; step < 8; ++step) {
                // Eight steps read a four note pattern, so each bar plays its pattern twice.
                const float note = ARPEGGIO[static_cast<size_t>(bar)][static_cast<size_t>(step % 4)];
                // A note fills 0.22 of its 0.25 second slot, leaving a short gap before the next.
                // The last one ends at 6 + 1.75 + 0.22 = 7.97, inside the 8 second loop.
                out.push_back(
                    Tone(W::Square, barStart + 0.25f * static_cast<float>(step), 0.22f, note, 0, 0.18f, 1.5f, 2200));
            }
        }
        return out;
    }();
    return layers;
}

}  // namespace

std::span<const SynthSound> GameSounds::Set() {
    // Each row starts with the clip name, its length in seconds, whether it loops, and its layers.
    // The length covers the end of the latest layer in every row, so check it when moving or
    // stretching a layer. The vector is static because callers keep spans and pointers into it.
    static const std::vector<SynthSound> sounds = {
        {"shot.rifle", 0.25f, false, RIFLE, 1.0f, 0.8f},
        {"shot.shotgun", 0.45f, false, SHOTGUN, 1.5f, 0.85f},
        {"shot.uzi", 0.11f, false, UZI, 0.5f, 0.7f},
        {"shot.rocket", 0.8f, false, ROCKET, 0.0f, 0.8f},
        {"shot.quadrocket", 0.9f, false, QUAD_ROCKET, 0.5f, 0.8f},
        {"shot.deagle", 0.4f, false, DESERT_EAGLE, 1.5f, 0.9f},
        {"shot.drone", 0.15f, false, DRONE_SHOT, 0.3f, 0.6f},
        {"loop.flamethrower", 1.0f, true, FLAMETHROWER, 0.5f, 0.7f},
        {"loop.laser", 1.0f, true, LASER, 0.0f, 0.6f},
        {"hit", 0.12f, false, HIT, 0.5f, 0.7f},
        {"creature.growl", 0.8f, false, GROWL, 0.5f, 0.6f},
        {"creature.death", 0.9f, false, CREATURE_DEATH, 0.5f, 0.7f},
        {"coin", 0.3f, false, COIN, 0.0f, 0.5f},
        {"coins.all", 0.6f, false, COINS_ALL, 0.0f, 0.6f},
        {"diamond", 0.5f, false, DIAMOND, 0.0f, 0.6f},
        {"upgrade", 0.6f, false, UPGRADE, 0.0f, 0.6f},
        {"click.upgrade", 0.15f, false, CLICK_UPGRADE, 0.0f, 0.6f},
        {"unlock", 0.8f, false, UNLOCK, 0.0f, 0.6f},
        {"click", 0.06f, false, CLICK, 0.0f, 0.5f},
        {"equip", 0.3f, false, EQUIP, 0.0f, 0.6f},
        {"victory", 1.3f, false, VICTORY, 0.0f, 0.7f},
        {"defeat", 1.6f, false, DEFEAT, 0.0f, 0.7f},
        {"revive", 0.9f, false, REVIVE, 0.0f, 0.7f},
        {"barrier.break", 0.6f, false, BARRIER_BREAK, 1.0f, 0.85f},
        {"barrier.rebuild", 0.5f, false, BARRIER_REBUILD, 0.0f, 0.7f},
        {"explosion", 1.3f, false, EXPLOSION, 2.0f, 0.95f},
        {"chest.fall", 0.4f, false, CHEST_FALL, 0.5f, 0.8f},
        {"chest.open", 0.7f, false, CHEST_OPEN, 0.0f, 0.6f},
        {"chest.reward", 1.0f, false, CHEST_REWARD, 0.0f, 0.6f},
        {"music.background", 8.0f, true, MusicLayers(), 0.0f, 0.45f},
    };
    return sounds;
}

// A linear search by exact name, null when there is none; the pointer stays valid because the set
// is never rebuilt.
const SynthSound* GameSounds::Find(std::string_view name) {
    for (const SynthSound& s : Set())
        if (s.name == name) return &s;
    return nullptr;
}

size_t GameSounds::BuildInto(engine::AudioClipLibrary& library, uint64_t seed) {
    // Clips render later than this call, so the recipes must still exist then; the static set and
    // layer arrays do.
    return engine::Synth::BuildSet(library, Set(), seed);
}

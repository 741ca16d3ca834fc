// Mixing cost of a busy moment: 32 sources playing at once, one 1/60 s buffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

constexpr int SOURCES = 32;
constexpr uint32_t RATE = 44100;
// The division is exact at this rate; one that is not a multiple of 60 would be cut to whole
// frames.
constexpr uint32_t FRAMES = RATE / 60;  // 735

struct BusyScene {
    engine::Engine engine;
    std::vector<engine::AudioSource*> sources;

    BusyScene() {
        engine::Log::SetEnabled(false);
        auto& audio = engine.GetSubsystem<engine::AudioSystem>();
        // One second of tone, which lasts 60 buffers at normal pitch.
        std::vector<float> samples(RATE);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
        engine::AudioClip* clip = audio.Clips().Add(engine::AudioClip::Create("tone", samples, RATE));
        for (int i = 0; i < SOURCES; ++i) {
            auto* s = engine::GameObject::Create("s")->AddComponent<engine::AudioSource>();
            s->playOnAwake = false;
            // Without looping, the one-second clip would run out during the timed loop and later
            // iterations would mix fewer voices.
            s->loop = true;
            s->SetClip(clip);
            s->SetPitch(0.9f + 0.01f * static_cast<float>(i));  // off-rate, so every voice interpolates
            s->SetVolume(0.5f);
            s->Play();
            sources.push_back(s);
        }
    }
};

// The engine is never stepped here: the mixer gets the source list directly, so only mixing is
// timed.
void BM_Mix32Sources(benchmark::State& state) {
    BusyScene scene;
    std::vector<float> out(FRAMES);
    for (auto _ : state) {
        engine::AudioMixer::Mix(scene.sources, 1.0f, out.data(), FRAMES, RATE);
        benchmark::DoNotOptimize(out.data());
    }
    // An item is one frame of one source, so an iteration counts 32 * 735 = 23520. The 64-bit
    // iteration count comes first, which keeps the whole product in 64 bits.
    state.SetItemsProcessed(state.iterations() * SOURCES * FRAMES);
}
BENCHMARK(BM_Mix32Sources);

// The silent device only advances: what a headless frame pays for sound.
void BM_Advance32Sources(benchmark::State& state) {
    // Same scene and buffer length as the mixing benchmark, but no output buffer is passed, so the
    // gap between the two figures is the price of producing samples.
    BusyScene scene;
    for (auto _ : state) engine::AudioMixer::Advance(scene.sources, FRAMES, RATE);
}
BENCHMARK(BM_Advance32Sources);

}  // namespace

// Boot cost of the procedural sound set: every clip the game uses, rendered once.
#include <benchmark/benchmark.h>

#include "combat/GameSounds.h"
#include "engine/audio/Synth.h"

namespace {

void BM_SynthesiseGameSounds(benchmark::State& state) {
    size_t frames = 0;
    for (auto _ : state) {
        frames = 0;
        for (const engine::SynthSound& s : GameSounds::Set()) {
            auto clip = engine::Synth::Render(s);
            frames += clip->FrameCount();
            benchmark::DoNotOptimize(clip.get());
        }
    }
    state.counters["clips"] = static_cast<double>(GameSounds::Set().size());
    state.counters["seconds"] = static_cast<double>(frames) / engine::Synth::SAMPLE_RATE;
}
BENCHMARK(BM_SynthesiseGameSounds)->Unit(benchmark::kMillisecond);

}  // namespace

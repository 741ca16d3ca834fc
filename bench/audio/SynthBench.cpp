// Boot cost of the procedural sound set: every clip the game uses, rendered once.
#include <benchmark/benchmark.h>

#include "engine/audio/Synth.h"

namespace {

void BM_SynthesiseSoundSet(benchmark::State& state) {
    size_t frames = 0;
    for (auto _ : state) {
        frames = 0;
        for (const engine::SynthSound& s : engine::Synth::SoundSet()) {
            auto clip = engine::Synth::Render(s);
            frames += clip->FrameCount();
            benchmark::DoNotOptimize(clip.get());
        }
    }
    state.counters["clips"] = static_cast<double>(engine::Synth::SoundSet().size());
    state.counters["seconds"] = static_cast<double>(frames) / engine::Synth::SAMPLE_RATE;
}
BENCHMARK(BM_SynthesiseSoundSet)->Unit(benchmark::kMillisecond);

}  // namespace

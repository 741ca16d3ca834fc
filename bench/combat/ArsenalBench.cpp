// The variants' frames: the flamethrower and the laser gun burning a crowd of 100 (a tick each
// frame; the shotgun and quad rocket firing into it too), and 300 projectiles in flight over a
// field of 300 enemies. Counters: enemies in the flame, projectiles in flight.
#include <benchmark/benchmark.h>

#include "ArsenalBenchScene.h"
#include "engine/core/Engine.h"

namespace {

void BM_FlameAndLaserOn100(benchmark::State& state) {
    engine::Engine engine;
    arsenal_bench::Burn burn = arsenal_bench::BuildBurn();
    for (int i = 0; i < 120; ++i) engine.StepFixed();  // aimed, lit, the beam on
    size_t inFlame = 0;
    int frames = 0;
    for (auto _ : state) {
        engine.StepFixed();
        inFlame += burn.flame->enemyList.size();
        ++frames;
    }
    state.counters["inFlame"] = static_cast<double>(inFlame) / frames;
    state.counters["beamOn"] = burn.laser->laserLine->BeamOn() ? 1 : 0;
}
BENCHMARK(BM_FlameAndLaserOn100)->Unit(benchmark::kMicrosecond);

void BM_ProjectilesInFlight300(benchmark::State& state) {
    engine::Engine engine;
    engine::Random rng(7);
    arsenal_bench::Volley volley = arsenal_bench::BuildVolley(rng);
    engine.StepFixed();
    size_t inFlight = 0;
    int frames = 0;
    for (auto _ : state) {
        engine.StepFixed();
        inFlight += volley.InFlight();
        ++frames;
    }
    state.counters["inFlight"] = static_cast<double>(inFlight) / frames;
}
BENCHMARK(BM_ProjectilesInFlight300)->Unit(benchmark::kMicrosecond);

}  // namespace

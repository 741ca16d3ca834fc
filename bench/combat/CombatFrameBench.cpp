// One whole frame of a fight: 20 guns scanning among 300 enemies (fixed buffers, at most one
// scan a gun each half second), firing, and about 200 projectiles stepped along their paths
// with their trigger volumes in the physics step. Counters: projectiles in flight, shots a frame.
#include <benchmark/benchmark.h>

#include "CombatBenchScene.h"
#include "engine/core/Engine.h"

namespace {

void BM_CombatFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::Random rng(7);
    combat_bench::Fight fight = combat_bench::BuildFight(rng);
    fight.PrimePools();
    for (int i = 0; i < 600; ++i) engine.StepFixed();  // ten seconds: every pool cycling
    size_t inFlight = 0;
    int frames = 0;
    for (auto _ : state) {
        engine.StepFixed();
        inFlight += fight.InFlight();
        ++frames;
    }
    state.counters["inFlight"] = static_cast<double>(inFlight) / frames;
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond);

// The scans alone: 20 guns, each one scan (overlap into 10 slots, sort, line-of-sight rays).
void BM_WeaponScan(benchmark::State& state) {
    engine::Engine engine;
    engine::Random rng(7);
    combat_bench::Fight fight = combat_bench::BuildFight(rng);
    engine.StepFixed();
    for (auto _ : state)
        for (Weapon* w : fight.guns) w->weaponAutoAim->Scan();
}
BENCHMARK(BM_WeaponScan)->Unit(benchmark::kMicrosecond);

}  // namespace

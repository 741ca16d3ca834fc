// One integer write on the file store (WAL, committed at once): latency distribution.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "../../tests/support/TempDir.h"
#include "engine/base/Log.h"
#include "engine/store/PrefStore.h"

namespace {

// Sorts the caller's vector in place, so the samples lose their time order. An empty vector must
// return early: micros.size() - 1 would wrap around and back() would have no element.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // The index is q times the count, cut to a whole number and clamped to the last sample. With
    // 200 samples, 0.5 gives index 100 and 0.999 gives 199, so there p999_us equals max_us.
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
}

void BM_PrefStoreSetIntFile(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    testing_support::TempDir dir;
    engine::PrefStore store;
    store.OpenDirectory(dir.Path());
    std::vector<double> micros;
    // Reserved up front so that push_back never reallocates. The capacity is also the cap on kept
    // samples: later writes are still timed but stay out of the percentiles.
    micros.reserve(1 << 20);
    int32_t value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.SetInt("gold", ++value);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        if (micros.size() < micros.capacity()) micros.push_back(seconds * 1e6);
    }
    ReportPercentiles(state, micros);
}
// Manual time makes the reported figure the sum of SetIterationTime values, leaving the vector's
// upkeep out.
BENCHMARK(BM_PrefStoreSetIntFile)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PrefStoreGetIntFile(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    testing_support::TempDir dir;
    engine::PrefStore store;
    store.OpenDirectory(dir.Path());
    store.SetInt("gold", 120);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("gold"));
}
BENCHMARK(BM_PrefStoreGetIntFile)->Unit(benchmark::kMicrosecond);

}  // namespace

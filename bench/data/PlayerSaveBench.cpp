// Progress writes on the file store: a burst of coin payments into a blocker (gold and
// the map record, grouped per coin), and the first-run defaults on a fresh store.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "../../tests/support/TempDir.h"
#include "data/MapSaveData.h"
#include "data/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Prefs.h"
#include "foundation/Observer.h"

namespace {

// Times PlayerSave's writes to a file store in a temporary directory. Two benchmarks share one
// payment loop and differ only in whether a coin's writes sit in a transaction, so their gap is
// the effect of grouping; the third times InitDefault alone.
constexpr int COINS = 1000;

MapSaveData TypicalMap() {
    MapSaveData m;
    m.roomSaveDatas = {{true}, {false}, {false}, {false}, {false}};
    m.guardSaveDatas = {{1}, {0}, {0}};
    m.trapSaveDatas = {{true}, {false}, {false}};
    m.chestSaveDatas = {{false}, {false}};
    m.blockerGoldReceived = {0, 0, 0, 0};
    return m;
}

// Each coin makes one gold write and one save of the whole map record, so a pass of 1000 coins
// makes 2000 save calls.
void CoinBurst(benchmark::State& state, bool grouped) {
    engine::Log::SetEnabled(false);
    testing_support::TempDir dir;
    engine::Engine e;
    e.GetSubsystem<engine::PrefStore>().OpenDirectory(dir.Path());
    Observer::Instance().RemoveAllObserver();
    MapSaveData map = TypicalMap();
    // Enough for 1000 passes: each spends 1000 of the 1,000,000, and the gold is not refilled
    // between them.
    PlayerSave::SetGold(COINS * 1000);
    for (auto _ : state) {
        for (int coin = 0; coin < COINS; ++coin) {
            std::optional<engine::Prefs::Transaction> scope;
            // The scope ends with the loop body, so one transaction spans both writes of a single
            // coin.
            if (grouped) scope.emplace();
            map.blockerGoldReceived[0] += 1;
            PlayerSave::SetGold(PlayerSave::Gold() - 1);
            PlayerSave::SerializeMapSaveData(map);
        }
    }
    // Seconds per coin.
    state.counters["per_coin"] =
        benchmark::Counter(COINS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CoinBurstGroupedPerCoin(benchmark::State& state) { CoinBurst(state, true); }
BENCHMARK(BM_CoinBurstGroupedPerCoin)->Unit(benchmark::kMillisecond);

void BM_CoinBurstUngrouped(benchmark::State& state) { CoinBurst(state, false); }
BENCHMARK(BM_CoinBurstUngrouped)->Unit(benchmark::kMillisecond);

void BM_InitDefaultFreshFileStore(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    Observer::Instance().RemoveAllObserver();
    for (auto _ : state) {
        // Every pass needs its own empty directory, or InitDefault would meet the values written
        // by the pass before; the setup stays untimed.
        state.PauseTiming();
        auto dir = std::make_unique<testing_support::TempDir>();
        auto e = std::make_unique<engine::Engine>();
        e->GetSubsystem<engine::PrefStore>().OpenDirectory(dir->Path());
        state.ResumeTiming();
        PlayerSave::InitDefault();
        state.PauseTiming();
        // The engine goes first because its store was opened on this directory.
        e.reset();
        dir.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitDefaultFreshFileStore)->Unit(benchmark::kMicrosecond);

}  // namespace

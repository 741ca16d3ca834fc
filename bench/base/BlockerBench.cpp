// A 100-coin payment into a blocker of environment 0 on the file store (WAL, one commit per
// coin): from the player stepping on the pad until the display has counted the last coin,
// every frame included (five paying routines, the flying coins), and as counters the store
// time of the whole payment (the map's handling of each coin: the gold, the record, one
// commit), the slowest coin and the frames it took. The room's opening is left out, so that
// every iteration pays into the same closed blocker.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "../../tests/support/TempDir.h"
#include "base/Blocker.h"
#include "base/BlockerUI.h"
#include "base/MapManager.h"
#include "base/MapPrefab.h"
#include "data/DesignLoader.h"
#include "data/GameDatabase.h"
#include "data/MapLayoutData.h"
#include "data/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PrefStore.h"
#include "foundation/Observer.h"
#include "gameplay/GameLayers.h"

using namespace engine;

namespace {

constexpr int32_t COINS = 100;
constexpr size_t BLOCKER = 1;

using Clock = std::chrono::steady_clock;

struct StoreTimer {
    Clock::time_point started;
    double seconds = 0.0;
    double slowest = 0.0;
    void Start(Blocker&) { started = Clock::now(); }
    void Stop(Blocker&) {
        const double s = std::chrono::duration<double>(Clock::now() - started).count();
        seconds += s;
        slowest = std::max(slowest, s);
    }
};

void BM_BlockerPayHundredCoins(benchmark::State& state) {
    Log::SetEnabled(false);
    testing_support::TempDir dir;
    Engine engine;
    if (!engine.GetSubsystem<PrefStore>().OpenDirectory(dir.Path()).IsOpen()) {
        state.SkipWithError("no file store");
        return;
    }
    Observer::Instance().RemoveAllObserver();
    std::vector<std::string> errors;
    if (!DesignLoader::LoadInto(engine.GetSubsystem<AssetRegistry>(), HOLDOUT_SOURCE_DIR "/content", errors) ||
        !MapLayoutData::ForEnvironment(0)) {
        state.SkipWithError("the design data does not load");
        return;
    }
    GameLayers::Register();
    PlayerSave::SerializeMapSaveData(GameDatabase::Instance()->mapData.defaultMapSaveData[0]);
    Instantiate(MapPrefab::Make(*MapLayoutData::ForEnvironment(0)));
    MapManager* map = MapManager::Instance();
    Blocker& b = *map->blocker[BLOCKER];
    b.goldRequired = COINS;
    b.onUnlockedRoom.RemoveAllListeners();
    StoreTimer timer;
    // Persistent listeners run before the map's, run-time ones added now after it.
    b.onGoldUnlockRoomChange.AddPersistentListener(Delegate<void(Blocker&)>::Bind(&timer, &StoreTimer::Start));
    b.onGoldUnlockRoomChange.AddListener(Delegate<void(Blocker&)>::Bind(&timer, &StoreTimer::Stop));

    GameObject* player = GameObject::Create("Player");
    player->SetLayer(GameLayers::PLAYER);
    player->AddComponent<CapsuleCollider>()->SetRadius(0.4f);
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    const glm::vec3 pad = b.GetTransform().Position() + glm::vec3(0.0f, 0.0f, -0.5f);
    const glm::vec3 away = pad + glm::vec3(0.0f, 0.0f, -4.0f);
    player->GetTransform().SetPosition(away);
    engine.StepFixed();

    double storeSeconds = 0.0, slowest = 0.0;
    int64_t frames = 0, coins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.goldReceived = 0;
        map->mapSaveData.blockerGoldReceived[BLOCKER] = 0;
        b.blockerUI->Init(0, COINS, COINS);
        PlayerSave::SetGold(COINS);
        timer = StoreTimer{};
        state.ResumeTiming();

        player->GetTransform().SetPosition(pad);
        while (b.blockerUI->goldReceivedUI < COINS) {
            engine.StepFixed();
            ++frames;
        }

        state.PauseTiming();
        storeSeconds += timer.seconds;
        slowest = std::max(slowest, timer.slowest);
        coins += b.goldReceived;
        player->GetTransform().SetPosition(away);
        engine.StepFixed();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["store_ms"] = storeSeconds * 1e3 / n;
    state.counters["slowest_coin_us"] = slowest * 1e6;
    state.counters["frames"] = static_cast<double>(frames) / n;
    state.counters["coins"] = static_cast<double>(coins) / n;
}
BENCHMARK(BM_BlockerPayHundredCoins)->Unit(benchmark::kMillisecond);

}  // namespace

// Environment 0 from content/: building the whole map from its layout and baking its surface
// (the frame that bakes included), the bake alone, and a frame of play with 300 zombies out of
// the map's pools and 200 currency pieces lying out of reach: the whole frame (crowd, animators,
// physics included), and the share of the spawner, the collector and the pieces themselves.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/CollectibleCollector.h"
#include "base/CollectibleDrop.h"
#include "base/CollectibleMagnet.h"
#include "base/MapManager.h"
#include "base/MapPrefab.h"
#include "base/ZombieSpawner.h"
#include "combat/Barrier.h"
#include "combat/Health.h"
#include "combat/PlayerTarget.h"
#include "data/DesignLoader.h"
#include "data/GameDatabase.h"
#include "data/MapLayoutData.h"
#include "data/PlayerSave.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "engine/tween/TweenManager.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Observer.h"
#include "gameplay/GameLayers.h"

using namespace engine;

namespace {

constexpr int ZOMBIES = 300;
constexpr int PIECES = 200;

bool LoadContent(Engine& engine) {
    Observer::Instance().RemoveAllObserver();
    std::vector<std::string> errors;
    if (!DesignLoader::LoadInto(engine.GetSubsystem<AssetRegistry>(), HOLDOUT_SOURCE_DIR "/content", errors))
        return false;
    GameLayers::Register();
    MapSaveData open = GameDatabase::Instance()->mapData.defaultMapSaveData[0];
    for (RoomSaveData& r : open.roomSaveDatas) r.isUnlocked = true;
    PlayerSave::SerializeMapSaveData(open);
    return MapLayoutData::ForEnvironment(0) != nullptr;
}

void BM_MapBuildAndBake(benchmark::State& state) {
    Engine engine;
    if (!LoadContent(engine)) {
        state.SkipWithError("the design data does not load");
        return;
    }
    const Prefab map = MapPrefab::Make(*MapLayoutData::ForEnvironment(0));
    for (auto _ : state) {
        GameObject* root = Instantiate(map);
        engine.StepFixed();  // starts, the pools, the bake at the frame's end
        state.PauseTiming();
        Destroy(root);
        engine.StepFixed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapBuildAndBake)->Unit(benchmark::kMillisecond);

void BM_MapBake(benchmark::State& state) {
    Engine engine;
    if (!LoadContent(engine)) {
        state.SkipWithError("the design data does not load");
        return;
    }
    Instantiate(MapPrefab::Make(*MapLayoutData::ForEnvironment(0)));
    engine.StepFixed();
    NavSurface* surface = MapManager::Instance()->navSurface.Get();
    for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
}
BENCHMARK(BM_MapBake)->Unit(benchmark::kMillisecond);

struct Field {
    MapManager* map = nullptr;
    std::vector<CollectibleMagnet*> pieces;
};

// Every room open, 300 zombies sent from the spawn boxes, the barriers made unbreakable, 200
// pieces on the floor of the last room, far from the player; then a few seconds of play.
bool SetUpField(Engine& engine, Field& field) {
    if (!LoadContent(engine)) return false;
    // Every piece hops on three tweens at once.
    engine.GetSubsystem<TweenManager>().SetCapacity(4 * PIECES, 100);
    GameObject* root = Instantiate(MapPrefab::Make(*MapLayoutData::ForEnvironment(0)));
    GameObject* player = GameObject::Create("Player");
    player->SetLayer(GameLayers::PLAYER);
    player->GetTransform().SetPosition(MapPrefab::PlayerStart(*root)->Position());
    auto* health = player->AddComponent<Health>();
    health->maximumHealth = 1 << 30;
    health->currentHealth = 1 << 30;
    PlayerTarget::Register(health);
    engine.StepFixed();
    field.map = root->GetComponent<MapManager>();
    ZombieSpawner& spawner = *field.map->zombieSpawner;
    const auto& barriers = field.map->barrierListSpawnable;
    for (const auto& b : barriers) b->health->maximumHealth = b->health->currentHealth = 1 << 30;
    for (int i = 0; i < ZOMBIES; ++i) {
        Barrier* b = barriers[static_cast<size_t>(i) % barriers.size()].Get();
        if (!spawner.SpawnZombieAt(i % 3, b->GetRandomPositionInsideBox(), b)) return false;
    }
    auto* drop = GameObject::Create("dropper")->AddComponent<CollectibleDrop>();
    drop->GetTransform().SetPosition({0.0f, 0.0f, 12.0f});
    drop->RandomSpreadRange = 3.0f;
    drop->GoldsDropAmount = PIECES;
    drop->DropGold();
    for (int i = 0; i < 5 * 60; ++i) engine.StepFixed();
    for (const auto& o : ObjectPooler::Instance()->GetAllPooledObjects(ObjectPoolType::Gold))
        if (o->ActiveSelf()) field.pieces.push_back(o->GetComponent<CollectibleMagnet>());
    return CollectibleCollector::Instance()->collectibleList.size() == PIECES;
}

void BM_MapPlayFrame(benchmark::State& state) {
    Engine engine;
    Field field;
    if (!SetUpField(engine, field)) {
        state.SkipWithError("the field did not set up");
        return;
    }
    for (auto _ : state) engine.StepFixed();
    PlayerTarget::Register(nullptr);
}
BENCHMARK(BM_MapPlayFrame)->Unit(benchmark::kMicrosecond);

void BM_MapSpawnerAndCollectorShare(benchmark::State& state) {
    Engine engine;
    Field field;
    if (!SetUpField(engine, field)) {
        state.SkipWithError("the field did not set up");
        return;
    }
    ZombieSpawner& spawner = *field.map->zombieSpawner;
    CollectibleCollector& collector = *CollectibleCollector::Instance();
    for (auto _ : state) {
        spawner.Update();
        collector.Update();
        for (CollectibleMagnet* m : field.pieces) m->Update();
    }
    PlayerTarget::Register(nullptr);
}
BENCHMARK(BM_MapSpawnerAndCollectorShare)->Unit(benchmark::kMicrosecond);

}  // namespace

#pragma once
// A headless world for the map tests: the shipped design data and environment 0's layout, a
// stand-in gameplay that leaves play when the wave ends (as the concrete gameplay does), a
// stand-in player (a Health on "Player") at the player start, and the map built from its
// layout after an optional stored record.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/MapManager.h"
#include "base/MapPrefab.h"
#include "base/ZombieObjectPooler.h"
#include "base/ZombieSpawner.h"
#include "combat/Barrier.h"
#include "combat/Health.h"
#include "combat/PlayerTarget.h"
#include "combat/Zombie.h"
#include "data/DesignLoader.h"
#include "data/GameDatabase.h"
#include "data/MapLayoutData.h"
#include "data/PlayerSave.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/GameEvents.h"
#include "gameplay/GPBase.h"
#include "gameplay/GameLayers.h"
#include "support/GameTestWorld.h"

namespace map_test {

// Leaves play on EndGameLevel, as the concrete gameplay does.
class StandInGameplay : public GPBase {
public:
    int ended = 0;
    void Start() override {
        Observer::Instance().AddObserver(EventID::EndGameLevel,
                                         CallbackObserverVoid::Bind(this, &StandInGameplay::End));
    }
    void End() {
        ++ended;
        OnEndGame();
    }
};

class MapWorld : public testing_support::GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        GameLayers::Register();
        std::vector<std::string> errors;
        ASSERT_TRUE(
            DesignLoader::LoadInto(E().GetSubsystem<engine::AssetRegistry>(), HOLDOUT_SOURCE_DIR "/content", errors))
            << (errors.empty() ? "" : errors.front());
        db = GameDatabase::Instance();
        layout = MapLayoutData::ForEnvironment(0);
        ASSERT_NE(layout, nullptr);
        gameplay = engine::GameObject::Create("Gameplay")->AddComponent<StandInGameplay>();
    }

    void TearDown() override {
        PlayerTarget::Register(nullptr);
        GameTestWorld::TearDown();
    }

    // The defaults of environment 0 with `change` applied, stored as the game would.
    void StoreRecord(const std::function<void(MapSaveData&)>& change = {}) {
        MapSaveData record = db->mapData.defaultMapSaveData[static_cast<size_t>(layout->environment)];
        if (change) change(record);
        PlayerSave::SerializeMapSaveData(record);
    }

    // The map made from the layout; one frame later every part has started and the surface is baked.
    MapManager* BuildMap(bool step = true) {
        mapRoot = engine::Instantiate(MapPrefab::Make(*layout));
        map = mapRoot->GetComponent<MapManager>();
        if (step) Step();
        return map;
    }

    // A stand-in player on the player start.
    Health* AddPlayer(glm::vec3 at) {
        engine::GameObject* p = engine::GameObject::Create("Player");
        p->SetLayer(GameLayers::PLAYER);
        p->GetTransform().SetPosition(at);
        p->AddComponent<engine::CapsuleCollider>()->SetRadius(0.4f);
        p->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        player = p->AddComponent<Health>();
        player->maximumHealth = 1000000;
        player->currentHealth = 1000000;
        player->invulnerable = true;
        PlayerTarget::Register(player);
        return player;
    }

    glm::vec3 PlayerStartPosition() const { return MapPrefab::PlayerStart(*mapRoot)->Position(); }

    Barrier* BarrierById(size_t id) const { return map->barrierListEvent[id]->GetGameObject().GetComponent<Barrier>(); }

    // Steps frames until `done` holds, at most `seconds` of frames; true when it held.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    uint32_t Bakes() { return E().GetSubsystem<engine::Navigation>().BakeCount(); }

    GameDatabase* db = nullptr;
    const MapLayoutData* layout = nullptr;
    StandInGameplay* gameplay = nullptr;
    engine::GameObject* mapRoot = nullptr;
    MapManager* map = nullptr;
    Health* player = nullptr;
};

}  // namespace map_test

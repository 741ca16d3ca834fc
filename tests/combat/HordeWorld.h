#pragma once
// A small headless base for the zombie and barrier tests: a 20 x 20 floor split at z = 0 by a
// wall whose 2 m doorway the barrier prefab closes (outside is z < 0, the spawn box 4 m out), the
// design records zombies and barriers read, a stand-in player the zombies hunt, and the rebake
// at the end of the frame after a barrier dies or is rebuilt (what the map manager does).
#include <functional>
#include <memory>
#include <vector>

#include "combat/Barrier.h"
#include "combat/BarrierPrefab.h"
#include "combat/Health.h"
#include "combat/PlayerTarget.h"
#include "combat/Zombie.h"
#include "combat/ZombieKind.h"
#include "combat/ZombiePrefab.h"
#include "data/GameDatabase.h"
#include "data/ZombieData.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSource.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/RoutineScheduler.h"
#include "foundation/GameEvents.h"
#include "foundation/Observer.h"
#include "gameplay/GameLayers.h"
#include "support/GameTestWorld.h"

namespace horde_test {

// Rebakes the surface at the end of the frame of each request, as the map does.
class Rebaker : public engine::Component {
public:
    engine::Ref<engine::NavSurface> surface;
    int bakes = 0;
    void Request() { engine::StartRoutine(*this, Bake()); }
    void RequestFor(Health&) { Request(); }

private:
    engine::Routine Bake() {
        co_await engine::WaitForEndOfFrame{};
        if (engine::NavSurface* s = surface.Get()) s->BuildNavMesh();
        ++bakes;
    }
};

// Counts the zombies named by ZombieDead.
struct DeathLog {
    std::vector<Zombie*> dead;
    void OnZombieDead(EventData data) { dead.push_back(Payload<EventID::ZombieDead>(data)); }
};

class HordeWorld : public testing_support::GameTestWorld {
protected:
    static constexpr glm::vec3 PLAYER_HOME{0.0f, 0.0f, 6.0f};

    void SetUp() override {
        GameTestWorld::SetUp();
        GameLayers::Register();
        auto& assets = E().GetSubsystem<engine::AssetRegistry>();
        auto db = std::make_unique<GameDatabase>();
        db->barrierData.healthUpgradeStat = {20, 40, 60};
        db->barrierData.rebuildAllDiamondCost = {5, 6, 7};
        database = assets.Add(std::move(db));
        walker = AddZombieData(assets, "Walker", {30, 60, 90}, {3.0f, 3.2f, 3.4f}, {5, 7, 9}, {2.0f, 1.5f, 1.0f});
        runner = AddZombieData(assets, "Runner", {18, 36, 54}, {4.5f, 4.6f, 4.7f}, {3, 4, 5}, {1.0f, 1.0f, 1.0f});
        exploder = AddZombieData(assets, "Exploder", {45, 90, 135}, {2.0f, 2.1f, 2.2f}, {8, 9, 10}, {2.0f, 2.0f, 2.0f});
        exploder->explosiveDamage = {50, 60, 70};

        Source("floor", engine::NavSource::Kind::Walkable, {0, -0.1f, 0}, {20, 0.2f, 20});
        Source("wall west", engine::NavSource::Kind::Obstacle, {-5.5f, 1, 0}, {9, 2, 0.5f});
        Source("wall east", engine::NavSource::Kind::Obstacle, {5.5f, 1, 0}, {9, 2, 0.5f});
        // Facing out of the base, towards -z.
        barrierRoot = engine::Instantiate(BarrierPrefab::Make(), {0, 0, 0}, engine::Transform::Euler({0, 180, 0}));
        barrier = BarrierPrefab::Find(*barrierRoot);
        engine::GameObject* map = engine::GameObject::Create("map");
        surface = map->AddComponent<engine::NavSurface>();
        rebaker = map->AddComponent<Rebaker>();
        rebaker->surface = surface;
        barrier->health->onDeath.AddListener(engine::Delegate<void(Health&)>::Bind(rebaker, &Rebaker::RequestFor));
        Observer::Instance().AddObserver(EventID::RebuildBarrier,
                                         CallbackObserverVoid::Bind(rebaker, &Rebaker::Request));
        Observer::Instance().AddObserver(EventID::RebuildAllBarrier,
                                         CallbackObserverVoid::Bind(rebaker, &Rebaker::Request));
        ASSERT_TRUE(surface->BuildNavMesh());

        engine::GameObject* p = engine::GameObject::Create("Player");
        p->SetLayer(GameLayers::PLAYER);
        p->GetTransform().SetPosition(PLAYER_HOME);
        p->AddComponent<engine::CapsuleCollider>()->SetRadius(0.4f);
        p->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        player = p->AddComponent<Health>();
        player->maximumHealth = 100;
        player->currentHealth = 100;
        player->invincibilityDur = 0.5f;
        player->revivable = true;
        PlayerTarget::Register(player);
        Observer::Instance().AddObserver(EventID::ZombieDead,
                                         CallbackObserverParam::Bind(&deaths, &DeathLog::OnZombieDead));
        Step();  // everything started
    }

    void TearDown() override {
        PlayerTarget::Register(nullptr);
        GameTestWorld::TearDown();
    }

    static ZombieData* AddZombieData(engine::AssetRegistry& assets, const char* name, std::vector<int32_t> health,
                                     std::vector<float> speed, std::vector<int32_t> door, std::vector<float> cooldown) {
        auto z = std::make_unique<ZombieData>();
        z->zombieName = name;
        z->SetName(name);
        z->health = std::move(health);
        z->moveSpeed = std::move(speed);
        z->attackRange = 0.6f;
        z->damageDealtToDoor = std::move(door);
        z->atkDoorCD = std::move(cooldown);
        z->damageDealtToPlayer = 10;
        z->goldDropPerUnit = {1, 1, 1};
        z->explosiveDamage = {0, 0, 0};
        return assets.Add(std::move(z));
    }

    engine::GameObject* Source(const char* name, engine::NavSource::Kind kind, glm::vec3 at, glm::vec3 size) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        auto* s = o->AddComponent<engine::NavSource>();
        s->kind = kind;
        s->size = size;
        return o;
    }

    ZombieData& DataOf(ZombieKind kind) {
        return kind == ZombieKind::Walker ? *walker : kind == ZombieKind::Runner ? *runner : *exploder;
    }

    // As the pool makes it (then parks it) and the spawner sends it: barrier set, placed, activated.
    Zombie* Spawn(ZombieKind kind, glm::vec3 at, Barrier* target = nullptr) {
        engine::GameObject* o = engine::Instantiate(ZombiePrefab::Make(kind, DataOf(kind)));
        o->SetActive(false);
        Zombie* z = o->GetComponent<Zombie>();
        return Send(*z, at, target ? target : barrier);
    }
    static Zombie* Send(Zombie& z, glm::vec3 at, Barrier* target) {
        z.SetClosestBarrier(target);
        z.GetTransform().SetPosition(at);
        z.GetGameObject().SetActive(true);
        return &z;
    }

    // Steps frames until `done` holds, at most `seconds` of frames; true when it held.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    bool Standing() const { return barrier->model->ActiveSelf(); }

    GameDatabase* database = nullptr;
    ZombieData* walker = nullptr;
    ZombieData* runner = nullptr;
    ZombieData* exploder = nullptr;
    engine::GameObject* barrierRoot = nullptr;
    Barrier* barrier = nullptr;
    engine::NavSurface* surface = nullptr;
    Rebaker* rebaker = nullptr;
    Health* player = nullptr;
    DeathLog deaths;
};

}  // namespace horde_test

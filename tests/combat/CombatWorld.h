#pragma once
// A headless world for combat tests: the game's layers, a small design database with round
// numbers, and builders for what a fight needs (enemies with a Health on "Enemies", walls on
// "Obstacles", a bare gun with a pool, and the gameplay's projectile step).
#include <memory>
#include <vector>

#include "combat/DealDamageSingleTarget.h"
#include "combat/Health.h"
#include "combat/Projectile.h"
#include "combat/TrajectoryLinear.h"
#include "combat/Weapon.h"
#include "combat/WeaponAutoAim.h"
#include "data/GameDatabase.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/GameLayers.h"
#include "support/GameTestWorld.h"

namespace combat_test {

// What the gameplay does once a frame with its list of flying projectiles: step each, and
// dispose and drop those that arrived or hit.
class ProjectileStepper : public engine::Component {
public:
    std::vector<engine::Ref<Projectile>> active;
    int disposed = 0;

    void Listen(Weapon& weapon) {
        weapon.onFireProjectile.AddListener(engine::Delegate<void(Weapon&)>::Owned(
            GetInstanceId(), [this](Weapon& w) { active.push_back(w.projectile); }));
    }
    void Update() override {
        for (size_t i = 0; i < active.size();) {
            Projectile* p = active[i].Get();
            if (!p) {
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            const float progress = p->DoMove();
            if (progress >= 1.0f || p->alreadyDealtDamage) {
                p->Dispose();
                ++disposed;
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
};

class CombatWorld : public testing_support::GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        GameLayers::Register();
        auto made = std::make_unique<GameDatabase>();
        db = made.get();
        FillDatabase(*db);
        E().GetSubsystem<engine::AssetRegistry>().Add(std::move(made));
    }

    // Round numbers the tests reason with: every weapon does 10 a hit at 2 shots a second
    // within 8 units, its shots fly at 10 units a second; the player has 5 hit points and
    // 3 units a second at level 0.
    static void FillDatabase(GameDatabase& d) {
        d.playerUpgradeData.healthStat = {5, 6, 7};
        d.playerUpgradeData.speedStat = {3.0f, 3.5f, 4.0f};
        d.playerUpgradeData.speedAnimStat = {1.0f, 1.1f, 1.2f};
        d.weaponUpgradeData.globalBaseStat = {1.0f, 1.0f};
        d.weaponUpgradeData.weaponMat = {"Gun/Normal", "Gun/Locked", "Gun/Golden"};
        for (int i = 0; i < 8; ++i) {
            WeaponLocalData w;
            w.id = i;
            w.itemName = "Gun" + std::to_string(i);
            w.stats = {{10, 2.0f}, {20, 4.0f}};
            w.fireRange = 8.0f;
            w.projectileMoveSpeed = 10.0f;
            d.weaponList.push_back(w);
        }
        for (int i = 0; i < 7; ++i) {
            SkinData s;
            s.id = i;
            s.itemName = "Skin" + std::to_string(i);
            d.skinDatas.push_back(s);
        }
    }

    engine::GameObject* Enemy(glm::vec3 at, int32_t hp = 100, float radius = 0.3f) {
        engine::GameObject* o = engine::GameObject::Create("zombie");
        o->GetTransform().SetPosition(at);
        o->SetLayer(GameLayers::ENEMIES);
        o->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        auto* h = o->AddComponent<Health>();
        h->maximumHealth = hp;
        h->currentHealth = hp;
        return o;
    }

    engine::GameObject* Wall(glm::vec3 at, glm::vec3 size) {
        engine::GameObject* o = engine::GameObject::Create("wall");
        o->GetTransform().SetPosition(at);
        o->SetLayer(GameLayers::OBSTACLES);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }

    // A plain shot: linear, single target, a small trigger on a kinematic body.
    static engine::Prefab ShotPrefab(float radius = 0.1f) {
        return {"Shot", [radius](engine::GameObject& root) {
                    GameLayers::ApplyCollisionMatrix();
                    root.SetLayer(GameLayers::PROJECTILES);
                    root.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
                    auto* c = root.AddComponent<engine::SphereCollider>();
                    c->SetRadius(radius);
                    c->SetIsTrigger(true);
                    root.AddComponent<Projectile>();
                    root.AddComponent<TrajectoryLinear>();
                    root.AddComponent<DealDamageSingleTarget>();
                }};
    }

    // A gun standing on its own (a guard's, say) at `at`, with its muzzle at its centre.
    Weapon* Gun(glm::vec3 at, bool ignoreObstacles = false, engine::Prefab shot = ShotPrefab()) {
        engine::GameObject* o = engine::GameObject::Create("gun");
        o->GetTransform().SetPosition(at);
        auto* aim = o->AddComponent<WeaponAutoAim>();
        auto* w = o->AddComponent<Weapon>();
        w->weaponLocalData = db->weaponList[0];
        w->projectileSpawnPoint = &o->GetTransform();
        w->projectileTemplate = std::move(shot);
        w->weaponAutoAim = aim;
        w->Init(o->GetTransform(), ignoreObstacles);
        w->InitProjectile();
        w->GetWeaponStat();
        return w;
    }

    ProjectileStepper* Stepper() {
        if (!stepper) stepper = engine::GameObject::Create("gameplay")->AddComponent<ProjectileStepper>();
        return stepper;
    }

    GameDatabase* db = nullptr;
    ProjectileStepper* stepper = nullptr;
};

}  // namespace combat_test

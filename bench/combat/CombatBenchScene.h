#pragma once
// The fight the combat figures are measured on: 20 guns in a grid among 300 enemies on a
// 30 m x 30 m ground (seeded), every gun scanning, firing tracers that pierce the crowd (so
// about 200 are in flight at once) and stepped once a frame as the gameplay steps them.
#include <vector>

#include "combat/Health.h"
#include "combat/Projectile.h"
#include "combat/ProjectilePrefab.h"
#include "combat/Weapon.h"
#include "combat/WeaponAutoAim.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/GameLayers.h"

namespace combat_bench {

constexpr float HALF = 15.0f;
constexpr int GUNS = 20;
constexpr int ENEMIES = 300;

// The gameplay's per-frame step over its list of flying projectiles.
class ProjectileStep : public engine::Component {
public:
    std::vector<engine::Ref<Projectile>> active;

    void Listen(Weapon& weapon) {
        weapon.onFireProjectile.AddListener(engine::Delegate<void(Weapon&)>::Owned(
            GetInstanceId(), [this](Weapon& w) { active.push_back(w.projectile); }));
    }
    void Update() override {
        for (size_t i = 0; i < active.size();) {
            Projectile* p = active[i].Get();
            const float progress = p ? p->DoMove() : 1.0f;
            if (p && progress < 1.0f && !p->alreadyDealtDamage) {
                ++i;
                continue;
            }
            if (p) p->Dispose();
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
};

struct Fight {
    std::vector<Weapon*> guns;
    ProjectileStep* step = nullptr;

    size_t InFlight() const { return step->active.size(); }

    // Every projectile of every pool launched and disposed at once: the most the fight can
    // ever ask of the pools, their effects and the return timers, so later frames only reuse.
    void PrimePools() const {
        for (Weapon* w : guns)
            for (const engine::Ref<Projectile>& p : w->projectilePool) {
                p->GetGameObject().SetActive(true);
                p->Dispose();
            }
    }
};

inline Fight BuildFight(engine::Random& rng) {
    using namespace engine;
    GameLayers::Register();
    for (int i = 0; i < ENEMIES; ++i) {
        GameObject* o = GameObject::Create("zombie");
        o->GetTransform().SetPosition({rng.Range(-HALF, HALF), 0, rng.Range(-HALF, HALF)});
        o->SetLayer(GameLayers::ENEMIES);
        o->AddComponent<SphereCollider>()->SetRadius(0.3f);
        auto* h = o->AddComponent<Health>();
        h->maximumHealth = 1 << 30;  // nobody dies: the crowd stays as it is
        h->currentHealth = h->maximumHealth;
    }
    Fight fight;
    fight.step = GameObject::Create("gameplay")->AddComponent<ProjectileStep>();
    WeaponLocalData record;
    record.itemName = "Bench";
    record.stats = {{1, 12.0f}};
    record.fireRange = 8.0f;
    record.projectileMoveSpeed = 1.2f;
    for (int i = 0; i < GUNS; ++i) {
        GameObject* o = GameObject::Create("gun");
        const float x = -HALF + 3.0f + static_cast<float>(i % 5) * 6.0f;
        const float z = -HALF + 4.0f + static_cast<float>(i / 5) * 7.0f;
        o->GetTransform().SetPosition({x, 1.2f, z});
        auto* aim = o->AddComponent<WeaponAutoAim>();
        aim->durationBetweenScans = 0.5f;
        auto* w = o->AddComponent<Weapon>();
        w->weaponLocalData = record;
        w->projectileSpawnPoint = &o->GetTransform();
        w->projectileTemplate = ProjectilePrefab::Tracer();
        w->weaponAutoAim = aim;
        w->Init(o->GetTransform(), i % 2 == 0);
        w->InitProjectile();
        w->GetWeaponStat();
        for (const Ref<Projectile>& p : w->projectilePool) p->dealDamageMultipleTimes = true;
        fight.step->Listen(*w);
        fight.guns.push_back(w);
    }
    return fight;
}

}  // namespace combat_bench

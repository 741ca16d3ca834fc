#pragma once
// The variants' figures are measured on: a crowd of 100 enemies packed in front of a
// flamethrower and a laser gun (both ticking every frame: all 100 burn in the flame, one at the
// beam's end), and a volley of 300 slow projectiles crossing a 300-enemy field, stepped once a
// frame as the gameplay steps them. Shotgun and quad rocket fire into the crowd as well.
#include <vector>

#include "CombatBenchScene.h"
#include "combat/Flamethrower.h"
#include "combat/Laser.h"
#include "combat/LaserGun.h"
#include "combat/WeaponPrefab.h"
#include "data/GameEnums.h"

namespace arsenal_bench {

constexpr int CROWD = 100;
constexpr int VOLLEY = 300;

inline WeaponLocalData Record(WeaponID id, float figure) {
    WeaponLocalData r;
    r.id = static_cast<int>(id);
    r.itemName = "Bench";
    r.stats = {{1, figure}};
    r.fireRange = 6.0f;
    r.projectileMoveSpeed = 8.0f;
    return r;
}

inline Weapon* Gun(WeaponID id, float figure, const glm::vec3& at, combat_bench::ProjectileStep* step) {
    engine::GameObject* o = engine::GameObject::Create("gun");
    o->GetTransform().SetPosition(at);
    auto* aim = o->AddComponent<WeaponAutoAim>();
    aim->durationBetweenScans = 0.5f;
    Weapon* w = WeaponPrefab::AddWeapon(*o, Record(id, figure), nullptr, 0.3f);
    w->projectileSpawnPoint = &o->GetTransform();
    w->weaponAutoAim = aim;
    w->Init(o->GetTransform(), true);
    w->InitProjectile();
    w->GetWeaponStat();
    if (step) step->Listen(*w);
    return w;
}

inline void Enemy(const glm::vec3& at) {
    engine::GameObject* o = engine::GameObject::Create("zombie");
    o->GetTransform().SetPosition(at);
    o->SetLayer(GameLayers::ENEMIES);
    o->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    auto* h = o->AddComponent<Health>();
    h->maximumHealth = 1 << 30;  // nobody dies: the crowd stays as it is
    h->currentHealth = h->maximumHealth;
}

struct Burn {
    Flamethrower* flame = nullptr;
    LaserGun* laser = nullptr;
    combat_bench::ProjectileStep* step = nullptr;
};

// 10 x 10 enemies 0.15 apart, 1.5 to 2.85 ahead of both guns (+z), inside the flame's volume.
inline Burn BuildBurn() {
    GameLayers::Register();
    for (int i = 0; i < CROWD; ++i)
        Enemy({-0.675f + 0.15f * static_cast<float>(i % 10), 0.0f, 1.5f + 0.15f * static_cast<float>(i / 10)});
    Burn b;
    b.step = engine::GameObject::Create("gameplay")->AddComponent<combat_bench::ProjectileStep>();
    constexpr float EVERY_FRAME = 1e-4f;  // the tick interval: a tick each frame
    b.flame = dynamic_cast<Flamethrower*>(Gun(WeaponID::Flamethrower, EVERY_FRAME, {0, 0, 0}, nullptr));
    b.laser = dynamic_cast<LaserGun*>(Gun(WeaponID::LaserGun, EVERY_FRAME, {0.2f, 0, 0}, nullptr));
    Gun(WeaponID::Shotgun, 5.0f, {-0.2f, 0, 0}, b.step);
    Gun(WeaponID::QuadRocket, 2.0f, {0.4f, 0, 0}, b.step);
    return b;
}

struct Volley {
    std::vector<Weapon*> guns;
    combat_bench::ProjectileStep* step = nullptr;
    size_t InFlight() const { return step->active.size(); }
};

// 15 rifles of 20 projectiles each, every projectile launched at once across the field at a
// crawl (they stay in flight for minutes), piercing so that they keep meeting enemies.
inline Volley BuildVolley(engine::Random& rng) {
    GameLayers::Register();
    for (int i = 0; i < VOLLEY; ++i)
        Enemy({rng.Range(-combat_bench::HALF, combat_bench::HALF), 0, rng.Range(-combat_bench::HALF, combat_bench::HALF)});
    Volley v;
    v.step = engine::GameObject::Create("gameplay")->AddComponent<combat_bench::ProjectileStep>();
    v.step->active.reserve(VOLLEY);
    for (int g = 0; g < VOLLEY / Weapon::PRE_COUNT; ++g) {
        const float x = -combat_bench::HALF + 1.0f + 2.0f * static_cast<float>(g);
        Weapon* w = Gun(WeaponID::Rifle, 0.0f, {x, 1.0f, -combat_bench::HALF}, nullptr);
        for (const engine::Ref<Projectile>& p : w->projectilePool) {
            p->speed = 0.05f;
            p->dealDamageMultipleTimes = true;
            p->GetGameObject().SetActive(true);
            p->destination = {x + rng.Range(-3.0f, 3.0f), 1.0f, combat_bench::HALF};
            v.step->active.emplace_back(p.Get());
        }
        v.guns.push_back(w);
    }
    return v;
}

}  // namespace arsenal_bench

/*
 * Takes a gun from setup to launch. Init hands weaponLocalData to the auto-aim, InitProjectile
 * fills the pool from the same record, and GetWeaponStat turns it into damage and rate, so the
 * record must be set before them. After that Update checks for a target each frame and Shoot
 * launches through TakeShot, which tests rate, then target, then pool. A projectile's own active
 * switch is the pool's bookkeeping: off means free.
 */
#include "combat/Weapon.h"

#include <string>

#include "combat/Projectile.h"
#include "combat/WeaponAutoAim.h"
#include "combat/WeaponSkin.h"
#include "data/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

// Parts already set are kept, so running this again from Init only fills gaps.
void Weapon::Awake() {
    if (!weaponAutoAim) weaponAutoAim = GetGameObject().GetComponent<WeaponAutoAim>();
    if (!weaponSkin) weaponSkin = GetGameObject().GetComponent<WeaponSkin>();
}

void Weapon::Init(engine::Transform& ownerTransform, bool ignoreObstacles) {
    if (isInit) return;
    // Equipped before it ever woke (an inactive gun): find its parts now.
    Awake();
    if (WeaponAutoAim* aim = weaponAutoAim.Get()) {
        aim->Init(ownerTransform, weaponLocalData, ignoreObstacles);
        // Set only on success, so a later Init tries again once a WeaponAutoAim is there.
        isInit = true;
    } else {
        engine::Log::Error("Weapon " + GetGameObject().Path() + ": no WeaponAutoAim on its object, it cannot aim.");
    }
}

void Weapon::InitProjectile() {
    if (isProjectileInit || !projectileTemplate) return;
    // Set before the loop: a template that fails is reported once and not tried again.
    isProjectileInit = true;
    projectilePool.reserve(PRE_COUNT);
    for (int i = 0; i < PRE_COUNT; ++i) {
        engine::GameObject* made = engine::Instantiate(projectileTemplate, &GetTransform());
        Projectile* p = made ? made->GetComponent<Projectile>() : nullptr;
        if (!p) {
            engine::Log::Error("Weapon " + GetGameObject().Path() + ": projectile template '" +
                               projectileTemplate.name + "' builds no Projectile; the weapon has no pool.");
            if (made) engine::Destroy(made);
            projectilePool.clear();
            return;
        }
        p->Init(weaponLocalData);
        // Off marks it free for FreeProjectile.
        made->SetActive(false);
        projectilePool.emplace_back(p);
    }
}

void Weapon::GetWeaponStat() {
    weaponLevel = PlayerSave::GetWeaponLevel(weaponLocalData);
    const auto& stats = weaponLocalData.stats;
    if (stats.empty()) {
        engine::Log::Error("Weapon '" + weaponLocalData.itemName + "' (id " + std::to_string(weaponLocalData.id) +
                           "): the design data gives it no stats; it deals no damage and does not fire.");
        localDamage = 0;
        // A zero rate makes the interval in TakeShot infinite, so no game time passes the test.
        localFireRate = 0.0f;
        return;
    }
    size_t at = static_cast<size_t>(weaponLevel);
    // With 3 entries, level 5 uses entry 2 and level -1 uses entry 0; weaponLevel keeps the stored
    // number.
    if (weaponLevel < 0 || at >= stats.size()) {
        // A broken store: use the nearest level the data has, and leave the stored value alone.
        at = weaponLevel < 0 ? 0 : stats.size() - 1;
        engine::Log::Error("Weapon '" + weaponLocalData.itemName + "': stored level " + std::to_string(weaponLevel) +
                           " (weapon_level_" + std::to_string(weaponLocalData.id) +
                           ") has no stats entry; using level " + std::to_string(at) + ".");
    }
    localDamage = stats[at].damage;
    localFireRate = stats[at].fireRate;
}

void Weapon::Update() {
    if (WeaponTarget()) Shoot();
}

Projectile* Weapon::TakeShot(glm::vec3& aimAt) {
    const float now = engine::Time::GameTime();
    // At global rate 1 and local rate 2 the interval is 0.5 s: after a shot at 10 the next needs a
    // time above 10.5.
    if (!(now > LastFired + 1.0f / (globalFireRate * localFireRate))) return nullptr;
    engine::Transform* target = WeaponTarget();
    if (!target) return nullptr;
    LastFired = now;
    Projectile* p = FreeProjectile();
    if (!p) return nullptr;  // every projectile is in flight or disposing: this shot is skipped
    projectile = p;
    p->GetGameObject().SetActive(true);
    aimAt = target->Position() + glm::vec3(0.0f, AIM_HEIGHT, 0.0f);
    return p;
}

void Weapon::Shoot() {
    glm::vec3 aimAt(0.0f);
    Projectile* p = TakeShot(aimAt);
    if (!p) return;
    p->destination = aimAt;
    // The destination is set by now, so a listener can read the launched shot through
    // `projectile`.
    onFireProjectile.Invoke(*this);
    onFireEvent.Invoke(*this);
}

engine::Transform* Weapon::WeaponTarget() const {
    const WeaponAutoAim* aim = weaponAutoAim.Get();
    return aim ? aim->target.Get() : nullptr;
}

// For example, 1.25 x 15 = 18.75 gives 18.
int32_t Weapon::HitDamage() const { return static_cast<int32_t>(globalDamage * static_cast<float>(localDamage)); }

Projectile* Weapon::FreeProjectile() const {
    for (const engine::Ref<Projectile>& r : projectilePool)
        if (Projectile* p = r.Get(); p && !p->GetGameObject().ActiveSelf()) return p;
    return nullptr;
}

int Weapon::FreeProjectileCount() const {
    int n = 0;
    for (const engine::Ref<Projectile>& r : projectilePool)
        if (Projectile* p = r.Get(); p && !p->GetGameObject().ActiveSelf()) ++n;
    return n;
}

#pragma once
// A gun that fires by itself: while enabled, whenever its auto-aim holds a target and the fire
// interval 1 / (globalFireRate x localFireRate) has passed, it switches on the first free
// projectile of its pool of PRE_COUNT (made once, on the first equip) and sends it at the
// target. A shot with no free projectile is skipped: the interval restarts, nothing flies and
// no event is raised. Variants override GetWeaponStat, the per-frame step and Shoot.
// Bus: raises and hears nothing; its own events carry the shots.
// Clock: game time (LastFired, the fire interval).
#include <cstdint>
#include <vector>

#include "data/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Projectile;
class WeaponAutoAim;
class WeaponSkin;

class Weapon : public engine::Component {
public:
    static constexpr int PRE_COUNT = 20;
    // The shot rises this far above the target's feet.
    static constexpr float AIM_HEIGHT = 0.3f;

    engine::Event<Weapon&> onFireEvent;                   // after every shot: sound, muzzle flash, shoot trigger
    engine::Event<Weapon&> onFireProjectile;              // once per projectile launched (the gameplay lists it)
    WeaponLocalData weaponLocalData;                      // the weapon type's design record
    float globalDamage = 1.0f;                            // global upgrades x skin
    float globalFireRate = 1.0f;                          // global upgrades x skin
    int32_t localDamage = 0;                              // at the weapon's own level
    float localFireRate = 0.0f;                           // shots per second at global multiplier 1
    engine::Ref<engine::Transform> projectileSpawnPoint;  // the muzzle
    engine::Prefab projectileTemplate;                    // empty: the weapon fires no projectiles
    engine::Ref<Projectile> projectile;                   // the projectile launched last
    engine::Ref<WeaponAutoAim> weaponAutoAim;             // on the same object
    engine::Ref<WeaponSkin> weaponSkin;
    float LastFired = 0.0f;  // game seconds of the last shot
    std::vector<engine::Ref<Projectile>> projectilePool;
    int32_t weaponLevel = 0;
    bool isInit = false;
    bool isProjectileInit = false;

    // Targeting, once per weapon.
    void Init(engine::Transform& ownerTransform, bool ignoreObstacles);
    // The pool, once per weapon and only with a template.
    void InitProjectile();
    // Reads the stored level of this weapon type and its statistics there.
    virtual void GetWeaponStat();
    void Update() override;
    virtual void Shoot();

    engine::Transform* WeaponTarget() const;
    // Damage of one hit: globalDamage x localDamage, truncated toward zero.
    int32_t HitDamage() const;
    // The first switched-off projectile of the pool, in pool order; null when all fly.
    Projectile* FreeProjectile() const;
    int FreeProjectileCount() const;

    void Awake() override;

protected:
    // The shared start of a shot: the rate allows it, there is a target and a free projectile.
    // Then that projectile is switched on as `projectile` and `aimAt` is the target's aim point.
    Projectile* TakeShot(glm::vec3& aimAt);
};

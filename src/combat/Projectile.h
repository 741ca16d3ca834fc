#pragma once
// A pooled shot of one Weapon. Switched on at the muzzle by its weapon, it is stepped once a
// frame by the gameplay (DoMove: progress 0 to 1 along its ITrajectory, the start following
// the muzzle) and disposed by the gameplay once its progress reaches 1 or it has dealt its
// damage. It hurts the first collider with a Health that enters its trigger volume (every
// one it passes when dealDamageMultipleTimes), through the IDealDamage on its object. Dispose
// plays the impact, hides the model and returns it to the pool disposingTime later; a shot
// that arrives touching a target still hits it in that frame, but the spent shot lying there
// while its impact plays hits nothing that walks into it.
// Bus: none. Clock: game time for flight; real time for the return to the pool.
#include <cstdint>

#include <glm/glm.hpp>

#include "data/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleEffect;
}  // namespace engine
class Health;
class IDealDamage;
class ITrajectory;
class Weapon;

class Projectile : public engine::Component {
public:
    bool impactVFXPlay = true;             // play impactVFX; when false switch its object on
    bool fixedFlyTime = false;             // progress grows with time, not with speed over distance
    bool dealDamageMultipleTimes = false;  // keep flying and hitting after a hit
    float flyTime = 1.0f;                  // seconds, when fixedFlyTime
    float disposingTime = 0.5f;            // real seconds from impact to the pool
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::ParticleEffect> trailVFX;
    engine::Ref<engine::ParticleEffect> impactVFX;
    engine::Ref<engine::AudioSource> hitVFX;  // impact sound
    engine::Ref<Weapon> weapon;               // the owner, found among the parents
    float speed = 0.0f;                       // units per second
    glm::vec3 startPos{0.0f};                 // the muzzle, refreshed every step
    glm::vec3 destination{0.0f};              // set by the weapon at launch
    bool alreadyDealtDamage = false;
    engine::Ref<ITrajectory> trajectory;        // on the same object
    engine::Ref<engine::Component> dealDamage;  // the IDealDamage on the same object
    float progress = 0.0f;
    bool disposing = false;  // impact handled, waiting to return to the pool

    float Dist() const { return glm::length(startPos - destination); }
    float TotalDamage() const;

    // Once, by the weapon that builds the pool.
    void Init(const WeaponLocalData& weaponLocalData);
    // Advances and places the projectile; returns its progress (0 while disposing).
    float DoMove();
    void Dispose();
    void DoDamage(Health& target, int32_t amount);

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    IDealDamage* Dealer() const;

private:
    void FindParts();
    bool detached = false;
    uint64_t disposedFrame = 0;
};

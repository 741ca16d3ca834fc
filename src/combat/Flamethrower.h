#pragma once
// A flame, no projectiles: every enemy Health whose collider is inside the weapon's trigger
// volume is in enemyList, and each tick (localFireRate / globalFireRate game seconds) all of
// them take the hit damage. The flame and its looped sound start once there is something to
// burn while the weapon has a target, and stop when the target is lost, on the player's death
// and when the weapon is switched off. Dead entries leave the list on the next frame.
// Pause and a weapon trial silence the sound; resume plays it again while this is the
// equipped weapon and something burns.
// Bus: hears TryWeapon; the driver's pause and resume; the player's death. Clock: game time.
#include <vector>

#include "combat/Weapon.h"

namespace engine {
class Collider;
class ParticleEffect;
}  // namespace engine
class GPExecutor;
class Health;

class Flamethrower : public Weapon {
public:
    static constexpr size_t EXPECTED_VICTIMS = 64;

    std::vector<engine::Ref<Health>> enemyList;  // inside the flame volume
    engine::Ref<engine::ParticleEffect> flame;
    bool saver = true;  // the flame is off
    engine::Ref<Health> player;  // whose death puts the flame out

    void Update() override;
    void PauseSound();
    void ResumeSound();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool Burning() const { return !saver; }

private:
    void PutOut();
    void OnPlayerDeath(Health&);
    bool listening = false;
    engine::Ref<GPExecutor> executor;
};

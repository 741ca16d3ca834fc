#pragma once
// The laser gun's beam: a line from the muzzle to just above the weapon's target while it has
// one, with glow effects and a looped sound. The beam's end carries a small trigger volume;
// the enemy Health inside it is `zombie`, which the laser gun burns on its tick. The volume is
// on only while the beam is, so nothing burns without a beam showing. Off when the target is
// lost, on the player's death (until revival) and when the gun is switched off; pause and a
// weapon trial silence it, resume sounds it again while the laser gun is equipped and on.
// Bus: hears TryWeapon; the driver's pause and resume; the player's death and revival.
// Clock: follows the frame (game time).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
class LineRenderer;
class ParticleEffect;
}  // namespace engine
class GPExecutor;
class Health;
class Weapon;

class Laser : public engine::Component {
public:
    // The beam ends this far above the target's feet.
    static constexpr float BEAM_HEIGHT = 0.25f;

    engine::Ref<Health> zombie;                 // inside the beam's end, or none
    engine::Ref<engine::GameObject> hitEffect;  // at the beam's end
    engine::Ref<Weapon> weapon;                 // the laser gun
    engine::Ref<engine::LineRenderer> laserLine;
    std::vector<engine::Ref<engine::ParticleEffect>> effects;
    bool saver = true;  // the beam is off
    bool playerIsDead = false;
    engine::Ref<engine::Collider> volume;  // at the beam's end
    engine::Ref<Health> player;

    void Update() override;
    void PauseSound();
    void ResumeSound();

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool BeamOn() const { return !saver; }

private:
    void SwitchOff();
    void OnPlayerDeath(Health&);
    void OnPlayerRevive(Health&);
    bool listening = false;
    engine::Ref<GPExecutor> executor;
};

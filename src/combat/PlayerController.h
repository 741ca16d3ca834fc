#pragma once
// The player character: moves at full moveSpeed in the joystick's direction (any push of the
// stick), kept on the walkable surface by its navigation agent; reads its maximum health and
// speed from the upgrade levels and the skin; dies, revives (full health, protected for
// REVIVE_PROTECTION real seconds) and locks or unlocks control (weapon and joystick).
// Registers itself as the scene's player when it wakes.
// Bus: raises Dead, RestoreFullHealth; hears UpgradeStat, ChangeSkin (GetBasicStat),
// EndGameLevel (OnEndGameStat), Revive, EnterTeleport, ExitTeleport, PopUpBonusGold
// (DisableControl), DismissBonusCurrency (EnableControl).
// Clock: game time (movement, turning).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Joystick;
class NavAgent;
}  // namespace engine
class Health;
class PlayerAnim;
class PlayerSkin;
class PlayerWeapon;
class Weapon;

class PlayerController : public engine::Component {
public:
    static constexpr float TURN_SPEED = 10.0f;
    static constexpr float REVIVE_PROTECTION = 2.0f;  // real seconds

    engine::Ref<PlayerWeapon> weaponController;
    engine::Ref<PlayerSkin> skinController;
    engine::Ref<PlayerAnim> animController;
    engine::Ref<Health> health;
    engine::Ref<engine::NavAgent> navAgent;
    float moveSpeed = 0.0f;     // units per second
    glm::vec3 direction{0.0f};  // the last movement direction: unit length or zero
    engine::Event<> isMoving;   // every frame with movement
    // The gameplay's on-screen joystick, handed over by the scene builder (found in the scene
    // when it starts without one).
    engine::Ref<engine::Joystick> joystick;

    Weapon* CurrentWeapon() const;
    void GetBasicStat();
    void RestoreFullHealth();
    void EnableControl();
    void DisableControl();
    void DeathAction(Health& h);
    void Revive();
    void EnterTeleport();
    void ExitTeleport();
    void OnEndGameStat() { RestoreFullHealth(); }
    // The joystick's (horizontal, vertical), each snapped when the stick snaps that axis.
    glm::vec2 StickInput() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DoMove();
    void FindParts();
};

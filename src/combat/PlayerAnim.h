#pragma once
// The player's animation parameters: "Speed" (move speed / BASE_SPEED_ANIM), "RunSpeed" (run
// playback at the speed upgrade level), the run blend "InputX"/"InputY" (strafing relative to
// the way the character faces while it runs and shoots), the triggers "Shoot", "Death",
// "Revive" and the bool "ExitTeleport". BuildController makes the state machine that reads
// them (layer 1 is the hit layer).
// Bus: hears UpgradeStat, EndGameLevel (GetAnimStat); Dead, Revive (parameter form: the
// triggers); EnterTeleport, ExitTeleport.
// Clock: the animator runs on game time, on real time while the player is in a teleport.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/Observer.h"

namespace engine {
class Animator;
class AnimatorController;
}  // namespace engine
class PlayerController;

class PlayerAnim : public engine::Component {
public:
    static constexpr float BASE_SPEED_ANIM = 1.25f;
    static constexpr int HIT_LAYER = 1;
    static const int SPEED;
    static const int RUN_SPEED;
    static const int SHOOT;
    static const int DEATH;
    static const int REVIVE;
    static const int INPUT_X;
    static const int INPUT_Y;
    static const int EXIT_TELEPORT;

    engine::Ref<engine::Animator> anim;
    glm::vec3 faceDirect{0.0f};
    glm::vec2 moveDirect{0.0f};
    float angle = 0.0f;  // degrees, clockwise from world forward seen from above

    void GetAnimStat();
    void OnVelocity(float vel);
    void SetFloatAnimRun(float x, float y);
    void SetAnimRunAndGun();
    void TriggerAnimShoot();
    void ExitTeleportAnim(bool isExit);
    void AnimEnterTeleport();
    void AnimExitTeleport();

    // The player's state machine: base (idle, run, shoot blend, death, revive, teleport), hit
    // and upper-body layers, with the three state behaviours on their states.
    static std::shared_ptr<engine::AnimatorController> BuildController();

    void Awake() override;
    void Start() override;

private:
    void OnDead(EventData);
    void OnRevive(EventData);
    engine::Ref<PlayerController> controller;
};

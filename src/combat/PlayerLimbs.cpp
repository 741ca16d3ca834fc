/*
 * Computes joint angles in each late update from the animator's states and writes them to the rigs
 * whose model is active. The base layer selects fall, run swing or idle sway, and the upper body
 * layer adds the recoil independently, so a shot also shows during a run. Only the two phases
 * persist between frames; the angles are worked out afresh.
 */
#include "combat/PlayerLimbs.h"

#include <algorithm>
#include <cmath>

#include "combat/PlayerAnim.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace {

constexpr float TWO_PI = 6.2831853f;
const int RUN_STATE = engine::Animator::StringToHash("Run");
const int DEATH_STATE = engine::Animator::StringToHash("Death");
const int REVIVE_STATE = engine::Animator::StringToHash("Revive");
const int SHOOT_STATE = engine::Animator::StringToHash("Shoot");
constexpr int UPPER_BODY_LAYER = 2;

// Replaces the joint's whole local rotation, so a turn about another axis is lost. An unset joint
// is skipped.
void Turn(const engine::Ref<engine::Transform>& joint, float degrees) {
    if (engine::Transform* t = joint.Get()) t->SetLocalEulerAngles({degrees, 0.0f, 0.0f});
}

}  // namespace

void PlayerLimbs::Pose(const Rig& rig, float legs, float freeArm, float gunArm, float fall) {
    Turn(rig.legLeft, legs);
    Turn(rig.legRight, -legs);
    Turn(rig.armLeft, freeArm);
    Turn(rig.armRight, gunArm);
    Turn(rig.body, fall);
}

void PlayerLimbs::LateUpdate() {
    const engine::Animator* a = anim.Get();
    if (!a) return;
    const engine::AnimatorStateInfo base = a->GetCurrentAnimatorStateInfo(0);
    float fall = 0.0f;
    float swing = 0.0f;
    float sway = 0.0f;
    // Follows the animator's own clock, so an animator on unscaled time keeps its gait when game
    // time is slowed or stopped.
    const float dt = a->updateMode == engine::AnimatorUpdateMode::UnscaledTime ? engine::Time::UnscaledDeltaTime()
                                                                               : engine::Time::DeltaTime();
    if (base.nameHash == DEATH_STATE) {
        // The fall ends halfway through the state: at 0.25 it is -42.5 degrees, and from 0.5 on it
        // stays at -85.
        fall = FALL_DEGREES * std::min(base.normalizedTime * 2.0f, 1.0f);
    } else if (base.nameHash == REVIVE_STATE) {
        // Starts flat at -85, where the death state ends, and is upright when the state ends.
        fall = FALL_DEGREES * (1.0f - std::min(base.normalizedTime, 1.0f));
    } else if (base.nameHash == RUN_STATE) {
        phase += dt * STRIDES_PER_SECOND * a->GetFloat(PlayerAnim::SPEED) * a->GetFloat(PlayerAnim::RUN_SPEED);
        // Only the fraction is kept, so the phase never grows until it loses precision. One stride
        // is one full sine turn, so the wrap doesn't show.
        phase -= std::floor(phase);
        swing = std::sin(phase * TWO_PI);
    } else {
        idlePhase += dt * IDLE_SWAYS_PER_SECOND;
        idlePhase -= std::floor(idlePhase);
        sway = IDLE_SWAY_DEGREES * std::sin(idlePhase * TWO_PI);
    }
    float gunArm = GUN_ARM_DEGREES;
    if (a->LayerCount() > UPPER_BODY_LAYER) {
        const engine::AnimatorStateInfo upper = a->GetCurrentAnimatorStateInfo(UPPER_BODY_LAYER);
        // Half a sine over the state: no kick at either end, and -98 degrees in all at its middle.
        if (upper.nameHash == SHOOT_STATE)
            gunArm += RECOIL_DEGREES * std::sin(std::min(upper.normalizedTime, 1.0f) * 3.14159f);
    }
    for (const Rig& rig : rigs) {
        const engine::GameObject* model = rig.model.Get();
        if (!model || !model->ActiveSelf()) continue;
        // The free left arm swings against the left leg: at a swing of 1 the leg is at 32 degrees
        // and the arm at -24.
        Pose(rig, swing * LEG_SWING_DEGREES, sway - swing * ARM_SWING_DEGREES, gunArm, fall);
    }
}

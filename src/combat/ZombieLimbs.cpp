/*
 * Poses the limbs in code after each frame's updates, choosing by the animator's current state:
 * attack, cheer, or a walking gait for anything else. Awake records the rest rotations that later
 * poses are multiplied onto, so it must see the limbs unposed. Feel handles the torso and the
 * swollen body, which the state branches leave alone.
 */
#include "combat/ZombieLimbs.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/time/Time.h"

namespace {

constexpr float TWO_PI = 6.2831853f;
const int ATTACK_STATE = engine::Animator::StringToHash("Attack");
const int CHEER_STATE = engine::Animator::StringToHash("Cheer");

}  // namespace

// The right limbs reuse the rest rotation of the left ones, so both of a pair must be built alike.
void ZombieLimbs::Awake() {
    if (engine::Transform* leg = legLeft.Get()) legRest = leg->LocalRotation();
    if (engine::Transform* arm = armLeft.Get()) armRest = arm->LocalRotation();
    if (engine::Transform* t = torso.Get()) torsoRest = t->LocalRotation();
    if (engine::Transform* body = swollen.Get()) swollenRest = body->LocalScale();
}

// The flinch and the throb, over whatever the state poses.
void ZombieLimbs::Feel(float dt) {
    if (engine::Transform* t = torso.Get(); t && (flinchLeft > 0.0f || flinchShown)) {
        flinchLeft = std::max(flinchLeft - dt, 0.0f);
        flinchShown = flinchLeft > 0.0f;
        // Fades linearly: with 0.09 of the 0.18 seconds left the torso tips -8 degrees, and the
        // last write, at zero, restores the rest pose.
        const float tip = FLINCH_DEGREES * (flinchLeft / FLINCH_SECONDS);
        t->SetLocalRotation(torsoRest * glm::angleAxis(glm::radians(tip), glm::vec3(1.0f, 0.0f, 0.0f)));
    }
    if (engine::Transform* body = swollen.Get()) {
        throbPhase += dt * THROBS_PER_SECOND;
        // Keeping only the fraction stops the phase from growing until the sine loses precision.
        throbPhase -= std::floor(throbPhase);
        const float s = 1.0f + THROB_SCALE * std::sin(throbPhase * TWO_PI);
        body->SetLocalScale({swollenRest.x * s, swollenRest.y, swollenRest.z * s});
    }
}

void ZombieLimbs::Swing(Joint joint, float degrees) {
    constexpr float SETTLED = 0.05f;
    // Compared with the last angle written, so slow changes add up until they pass the threshold
    // and are not lost.
    if (std::fabs(angles[joint] - degrees) < SETTLED) return;
    const engine::Ref<engine::Transform>* refs[JOINTS] = {&legLeft, &legRight, &armLeft, &armRight};
    engine::Transform* t = refs[joint]->Get();
    if (!t) return;
    angles[joint] = degrees;
    const glm::quat& rest = joint == LEG_LEFT || joint == LEG_RIGHT ? legRest : armRest;
    t->SetLocalRotation(rest * glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)));
}

// Legs against each other, both arms together.
void ZombieLimbs::Pose(float legs, float arms) {
    Swing(LEG_LEFT, legs);
    Swing(LEG_RIGHT, -legs);
    Swing(ARM_LEFT, arms);
    Swing(ARM_RIGHT, arms);
}

void ZombieLimbs::LateUpdate() {
    const engine::Animator* a = anim.Get();
    if (!a) return;
    // Comes before the state branches, which return early, so a hit shows during an attack too.
    Feel(engine::Time::DeltaTime());
    const engine::AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
    if (s.nameHash == ATTACK_STATE) {
        // Up until the hit frame, then down past the rest pose and back.
        const float t = std::min(s.normalizedTime, 1.0f);
        // With hitTime 0.5, a quarter through gives -35 degrees and three quarters gives the full
        // 25.
        const float arms = t < hitTime ? ARM_RAISE_DEGREES * (t / hitTime)
                                       : ARM_SLAM_DEGREES * std::sin((t - hitTime) / (1.0f - hitTime) * 3.14159f);
        Pose(0.0f, arms);
        return;
    }
    if (s.nameHash == CHEER_STATE) {
        const float loop = s.normalizedTime - std::floor(s.normalizedTime);
        const float arms = CHEER_DEGREES + 20.0f * std::sin(loop * TWO_PI);
        Pose(0.0f, arms);
        return;
    }
    float gait = 0.0f;
    if (const engine::NavAgent* walker = agent.Get()) {
        const glm::vec3 v = walker->Velocity();
        const float speed = std::sqrt(v.x * v.x + v.z * v.z);
        gait = std::clamp(speed / std::max(walker->Speed(), 0.01f), 0.0f, 1.0f);
        // Driven by ground covered, not time: speed 2 over 0.1 seconds with stride 1 adds 0.2 of a
        // cycle, and a standing zombie adds none.
        phase += speed * engine::Time::DeltaTime() / std::max(stride, 0.01f);
        phase -= std::floor(phase);
    }
    const float step = std::sin(phase * TWO_PI);
    Swing(LEG_LEFT, LEG_SWING_DEGREES * gait * step);
    Swing(LEG_RIGHT, -LEG_SWING_DEGREES * gait * step);
    Swing(ARM_LEFT, -ARM_SWAY_DEGREES * gait * step);
    Swing(ARM_RIGHT, ARM_SWAY_DEGREES * gait * step);
}

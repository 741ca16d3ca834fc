#include "combat/ZombieLimbs.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/time/Time.h"

namespace {

constexpr float TWO_PI = 6.2831853f;
const int ATTACK_STATE = engine::Animator::StringToHash("Attack");
const int CHEER_STATE = engine::Animator::StringToHash("Cheer");

}  // namespace

void ZombieLimbs::Awake() {
    if (engine::Transform* leg = legLeft.Get()) legRest = leg->LocalRotation();
    if (engine::Transform* arm = armLeft.Get()) armRest = arm->LocalRotation();
}

void ZombieLimbs::Swing(const engine::Ref<engine::Transform>& joint, const glm::quat& rest, float degrees) {
    if (engine::Transform* t = joint.Get()) t->SetLocalRotation(rest * engine::Transform::Euler({degrees, 0.0f, 0.0f}));
}

void ZombieLimbs::LateUpdate() {
    const engine::Animator* a = anim.Get();
    if (!a) return;
    const engine::AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
    const float loop = s.normalizedTime - std::floor(s.normalizedTime);
    const float wave = std::sin(loop * TWO_PI);
    if (s.nameHash == ATTACK_STATE) {
        // Up until the hit frame, then down past the rest pose and back.
        const float t = std::min(s.normalizedTime, 1.0f);
        const float arms = t < hitTime ? ARM_RAISE_DEGREES * (t / hitTime)
                                       : ARM_SLAM_DEGREES * std::sin((t - hitTime) / (1.0f - hitTime) * 3.14159f);
        Swing(armLeft, armRest, arms);
        Swing(armRight, armRest, arms);
        Swing(legLeft, legRest, 0.0f);
        Swing(legRight, legRest, 0.0f);
        return;
    }
    if (s.nameHash == CHEER_STATE) {
        const float arms = CHEER_DEGREES + 20.0f * wave;
        Swing(armLeft, armRest, arms);
        Swing(armRight, armRest, arms);
        Swing(legLeft, legRest, 0.0f);
        Swing(legRight, legRest, 0.0f);
        return;
    }
    float gait = 0.0f;
    if (const engine::NavAgent* walker = agent.Get()) {
        const glm::vec3 v = walker->Velocity();
        const float speed = std::sqrt(v.x * v.x + v.z * v.z);
        gait = std::clamp(speed / std::max(walker->Speed(), 0.01f), 0.0f, 1.0f);
        phase += speed * engine::Time::DeltaTime() / std::max(stride, 0.01f);
        phase -= std::floor(phase);
    }
    const float step = std::sin(phase * TWO_PI);
    Swing(legLeft, legRest, LEG_SWING_DEGREES * gait * step);
    Swing(legRight, legRest, -LEG_SWING_DEGREES * gait * step);
    Swing(armLeft, armRest, -ARM_SWAY_DEGREES * gait * step);
    Swing(armRight, armRest, ARM_SWAY_DEGREES * gait * step);
}

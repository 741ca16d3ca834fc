#pragma once
// Swings a zombie's humanoid joints from its animator's state, since there are no animation
// clips: legs and arms sway with the ground it covers, the arms rise and slam down on the
// attack's hit frame, and they wave over a dead player. The ragdoll shows the death.
// Bus: none. Clock: game time (the animator's, read after it stepped).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

class ZombieLimbs : public engine::Component {
public:
    static constexpr float LEG_SWING_DEGREES = 28.0f;
    static constexpr float ARM_SWAY_DEGREES = 8.0f;
    static constexpr float ARM_RAISE_DEGREES = -70.0f;  // from the rest pose, up over the head
    static constexpr float ARM_SLAM_DEGREES = 25.0f;    // past the rest pose, down on the target
    static constexpr float CHEER_DEGREES = -95.0f;

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Transform> legLeft;
    engine::Ref<engine::Transform> legRight;
    engine::Ref<engine::Transform> armLeft;
    engine::Ref<engine::Transform> armRight;
    float hitTime = 0.5f;  // normalised time of the attack's hit frame
    float stride = 1.0f;   // ground covered by one swing of the legs

    void Awake() override;
    void LateUpdate() override;

private:
    enum Joint { LEG_LEFT, LEG_RIGHT, ARM_LEFT, ARM_RIGHT, JOINTS };
    // Turns a joint about its x axis from its rest pose; a joint already there is left alone,
    // so a zombie standing at its barrier costs no transform updates.
    void Swing(Joint joint, float degrees);
    void Pose(float legs, float arms);

    glm::quat legRest{1, 0, 0, 0};
    glm::quat armRest{1, 0, 0, 0};
    float phase = 0.0f;  // of the gait, in strides
    float angles[JOINTS] = {0.0f, 0.0f, 0.0f, 0.0f};
};

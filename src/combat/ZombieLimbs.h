#pragma once
// Swings a zombie's humanoid joints from its animator's state, since there are no animation
// clips: legs and arms sway with the ground it covers, the arms rise and slam down on the
// attack's hit frame, and they wave over a dead player; a hit tips the torso back for a
// moment, and a swollen body (the exploder's) throbs. The ragdoll shows the death.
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
    static constexpr float FLINCH_DEGREES = -16.0f;  // the torso tips back from a hit
    static constexpr float FLINCH_SECONDS = 0.18f;
    static constexpr float THROB_SCALE = 0.08f;      // of the swollen body's size, either way
    static constexpr float THROBS_PER_SECOND = 2.5f;

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Transform> legLeft;
    engine::Ref<engine::Transform> legRight;
    engine::Ref<engine::Transform> armLeft;
    engine::Ref<engine::Transform> armRight;
    engine::Ref<engine::Transform> torso;  // flinches
    engine::Ref<engine::Transform> swollen;  // throbs when set
    float hitTime = 0.5f;  // normalised time of the attack's hit frame
    float stride = 1.0f;   // ground covered by one swing of the legs

    void Awake() override;
    void LateUpdate() override;
    // A hit landed: the torso tips back and straightens over FLINCH_SECONDS.
    void Flinch() { flinchLeft = FLINCH_SECONDS; }
    bool Flinching() const { return flinchLeft > 0.0f; }

private:
    enum Joint { LEG_LEFT, LEG_RIGHT, ARM_LEFT, ARM_RIGHT, JOINTS };
    // Turns a joint about its x axis from its rest pose; a joint already there is left alone,
    // so a zombie standing at its barrier costs no transform updates.
    void Swing(Joint joint, float degrees);
    void Pose(float legs, float arms);
    void Feel(float dt);

    glm::quat legRest{1, 0, 0, 0};
    glm::quat armRest{1, 0, 0, 0};
    glm::quat torsoRest{1, 0, 0, 0};
    glm::vec3 swollenRest{1.0f};
    float phase = 0.0f;  // of the gait, in strides
    float throbPhase = 0.0f;
    float flinchLeft = 0.0f;
    bool flinchShown = false;
    float angles[JOINTS] = {0.0f, 0.0f, 0.0f, 0.0f};
};

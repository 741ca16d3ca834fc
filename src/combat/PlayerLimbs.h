#pragma once
// Poses the player's humanoid from its animator, since there are no animation clips: the legs
// and the free arm swing with the run (faster with "RunSpeed"), the gun arm is held out in
// front and kicks on a shot, the free arm sways gently while standing, the body falls back over the death state and rises again over
// the revival. Only the joints of the shown skin are posed.
// Bus: none. Clock: the animator's (read after it stepped).
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
}

class PlayerLimbs : public engine::Component {
public:
    static constexpr float LEG_SWING_DEGREES = 32.0f;
    static constexpr float ARM_SWING_DEGREES = 24.0f;
    static constexpr float GUN_ARM_DEGREES = -80.0f;  // held out level in front
    static constexpr float RECOIL_DEGREES = -18.0f;
    static constexpr float FALL_DEGREES = -85.0f;      // lying on its back
    static constexpr float STRIDES_PER_SECOND = 1.6f;  // at "Speed" 1 and "RunSpeed" 1
    static constexpr float IDLE_SWAY_DEGREES = 6.0f;   // the free arm, standing
    static constexpr float IDLE_SWAYS_PER_SECOND = 0.5f;

    // One skin's joints.
    struct Rig {
        engine::Ref<engine::GameObject> model;
        engine::Ref<engine::Transform> body;  // tipped over when dead
        engine::Ref<engine::Transform> legLeft;
        engine::Ref<engine::Transform> legRight;
        engine::Ref<engine::Transform> armLeft;
        engine::Ref<engine::Transform> armRight;  // holds the gun
    };

    engine::Ref<engine::Animator> anim;
    std::vector<Rig> rigs;

    void LateUpdate() override;

private:
    void Pose(const Rig& rig, float legs, float freeArm, float gunArm, float fall);
    float phase = 0.0f;  // of the gait, in strides
    float idlePhase = 0.0f;
};

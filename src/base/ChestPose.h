#pragma once
// Poses the chest model from what its skeletal animation plays on track 0: "xuathien" drops
// it from above and squashes it on landing, "idle" rocks it, "open" swings the lid up with a
// jolt and "open_idle" holds it open. A chest that plays nothing keeps its last pose (at rest
// before the presentation).
// Bus: none. Clock: reads the animation's track time (real time while the game is paused).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SkeletonAnimation;
class Transform;
}  // namespace engine

class ChestPose : public engine::Component {
public:
    static constexpr float DROP_HEIGHT = 6.0f;
    static constexpr float LID_OPEN_DEGREES = -115.0f;
    static constexpr float LID_OPEN_SECONDS = 0.35f;

    engine::Ref<engine::SkeletonAnimation> skeleton;
    engine::Ref<engine::Transform> body;  // drops, squashes and rocks
    engine::Ref<engine::Transform> lid;   // turns about x at its back hinge

    void LateUpdate() override;
};

#pragma once
// Follows a target at the offset it had from it when it woke, without turning with it, or at
// the builder's offset when keepOffset (the target may move before this wakes). Applied
// after the frame step.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class MoveWith : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    glm::vec3 offset{0.0f};
    bool keepOffset = false;

    void Awake() override;
    void LateUpdate() override;
};

#pragma once
// Keeps its object at the world rotation it had when it woke, whatever its parent does (a
// health bar over a turning zombie). Applied after the frame step.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class FixRotation : public engine::Component {
public:
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    void Awake() override;
    void LateUpdate() override;
};

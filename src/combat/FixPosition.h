#pragma once
// Keeps its object at a fixed world position, whatever its parent does: the position it had
// when it woke, until ChangeFixedPosition. Applied after the frame step.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class FixPosition : public engine::Component {
public:
    glm::vec3 position{0.0f};

    void ChangeFixedPosition(const glm::vec3& newPosition);

    void Awake() override;
    void LateUpdate() override;
};

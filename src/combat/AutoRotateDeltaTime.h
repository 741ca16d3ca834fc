#pragma once
// Spins about rotationAxis (in its own axes) at rotationSpeed degrees per second of game time:
// it slows and stops with the game clock.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class AutoRotateDeltaTime : public engine::Component {
public:
    float rotationSpeed = 30.0f;  // degrees per second
    glm::vec3 rotationAxis{0.0f, 1.0f, 0.0f};

    void Update() override;
};

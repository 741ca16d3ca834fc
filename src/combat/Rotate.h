#pragma once
// Spins about the vertical at SPEED degrees per second of game time, from the Euler angles it
// had when it started.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Rotate : public engine::Component {
public:
    static constexpr float SPEED = 100.0f;

    glm::vec3 angle{0.0f};  // Euler angles, degrees

    void Start() override;
    void Update() override;
};

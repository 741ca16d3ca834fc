#pragma once
// Spins about rotationAxis (in its own axes) at rotationSpeed degrees per real second: it keeps
// its speed while the game clock is slowed or stopped.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class AutoRotateUnscaledTime : public engine::Component {
public:
    float rotationSpeed = 30.0f;  // degrees per second
    glm::vec3 rotationAxis{0.0f, 1.0f, 0.0f};

    void Update() override;

    // Turns `t` by `degrees` about `axis` in its own axes (a zero axis turns nothing).
    static void Spin(engine::Transform& t, const glm::vec3& axis, float degrees);
};

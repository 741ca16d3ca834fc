/*
 * Turns a transform a little each frame by real elapsed time; Spin holds the maths for both
 * rotators.
 */
#include "combat/AutoRotateUnscaledTime.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

void AutoRotateUnscaledTime::Spin(engine::Transform& t, const glm::vec3& axis, float degrees) {
    const float length = glm::length(axis);
    if (length < 1e-6f || degrees == 0.0f) return;
    // Multiplying on the right applies the turn in local axes; normalising stops rounding errors
    // building up over many frames.
    t.SetLocalRotation(glm::normalize(t.LocalRotation() * glm::angleAxis(glm::radians(degrees), axis / length)));
}

void AutoRotateUnscaledTime::Update() {
    Spin(GetTransform(), rotationAxis, rotationSpeed * engine::Time::UnscaledDeltaTime());
}

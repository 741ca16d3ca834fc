#pragma once
// A body that carries the colliders of its object and of its children.
// Kinematic bodies follow their transform and push nothing; dynamic bodies move by
// their velocity, are stopped by solid colliders and write their position back to
// the transform after each step (height untouched). Gravity does not exist in the plane.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Rigidbody final : public Component {
public:
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    // Dynamic bodies only; y is ignored. Kinematic bodies read as zero.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& value);
    float Mass() const { return mass; }
    void SetMass(float value);
    // Dynamic bodies keep their yaw unless rotation is free.
    bool FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool value);
    // Moves the object; its colliders follow before the next step.
    void MovePosition(const glm::vec3& position);

    bool IsRegistered() const { return slot >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    bool isKinematic = false;
    bool freezeRotation = true;
    float mass = 1.0f;
    glm::vec3 velocity{0.0f};
    int32_t slot = -1;
};

}  // namespace engine

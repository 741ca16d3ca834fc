/*
 * Gives paths an empty default move and a shared way to turn the object.
 */
#include "combat/ITrajectory.h"

#include "combat/Projectile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void ITrajectory::Init(Projectile& p) { proj = &p; }

void ITrajectory::DoMove(const glm::vec3&, const glm::vec3&, float) {}

void ITrajectory::Face(const glm::vec3& direction) {
    const float lengthSquared = glm::dot(direction, direction);
    // Lengths under about 1e-6 count as zero, since dividing by them would give no usable
    // direction.
    if (lengthSquared < 1e-12f) return;
    const glm::vec3 forward = direction / glm::sqrt(lengthSquared);
    // Straight up or down: any up axis but the world's.
    const glm::vec3 up = glm::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    GetTransform().SetRotation(engine::Transform::LookRotation(forward, up));
}

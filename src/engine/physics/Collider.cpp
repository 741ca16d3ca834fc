/*
 * Stores shape settings and keeps the physics world informed of them. Enabling registers a
 * collider and disabling removes it; in between, a setter only flags the shape as dirty and the
 * fixtures are rebuilt at the world's next sync, so several changes in a row cost one rebuild.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::SetIsTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    MarkShapeDirty();
}

void Collider::SetCenter(const glm::vec3& value) {
    center = value;
    MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
    if (slot < 0) return;  // unregistered colliders are built afresh when enabled
    if (auto* world = Engine::Current().FindSubsystem<PhysicsWorld>()) world->OnShapeChanged(*this);
}

void Collider::OnEnable() { Engine::Current().GetSubsystem<PhysicsWorld>().Register(*this); }

// The lookup may find no world, and there is then nothing to leave.
void Collider::OnDisable() {
    if (auto* world = Engine::Current().FindSubsystem<PhysicsWorld>()) world->Unregister(*this);
}

void BoxCollider::SetSize(const glm::vec3& value) {
    size = value;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(Axis value) {
    direction = value;
    MarkShapeDirty();
}

}  // namespace engine

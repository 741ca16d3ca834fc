/*
 * Holds a body's settings in its own fields and tells the physics world about changes when one is
 * found, so the setters also work without a world. Enabling adds the body to that world and
 * disabling takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

PhysicsWorld* World() { return Engine::Current().FindSubsystem<PhysicsWorld>(); }

}  // namespace

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    if (PhysicsWorld* w = World()) w->OnBodySettingsChanged(*this);
}

glm::vec3 Rigidbody::Velocity() const {
    if (isKinematic) return glm::vec3(0.0f);
    const PhysicsWorld* w = World();
    return w ? w->BodyVelocity(*this) : velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& value) {
    // Without a world the field keeps only x and z, so (3, 5, 2) is stored as (3, 0, 2).
    if (PhysicsWorld* w = World()) w->SetBodyVelocity(*this, value);
    else velocity = {value.x, 0.0f, value.z};
}

void Rigidbody::SetMass(float value) {
    // Zero, a negative number or NaN keeps the old mass.
    mass = value > 0.0f ? value : mass;
    if (PhysicsWorld* w = World()) w->OnBodySettingsChanged(*this);
}

void Rigidbody::SetFreezeRotation(bool value) {
    freezeRotation = value;
    if (PhysicsWorld* w = World()) w->OnBodySettingsChanged(*this);
}

void Rigidbody::MovePosition(const glm::vec3& position) { GetTransform().SetPosition(position); }

void Rigidbody::OnEnable() { Engine::Current().GetSubsystem<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = World()) w->RemoveBody(*this);
}

}  // namespace engine

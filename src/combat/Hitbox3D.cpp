/*
 * Passes trigger contacts through IsSelf before raising the enter and exit events.
 */
#include "combat/Hitbox3D.h"

#include "engine/physics/Collider.h"

bool Hitbox3D::IsSelf(const engine::Collider& other) const {
    const engine::Collider* own = coll.Get();
    // With no collider set, nothing counts as self and every contact is forwarded.
    if (!own) return false;
    if (&other == own) return true;
    const engine::Rigidbody* body = own->AttachedRigidbody();
    // Two colliders without a body do not match.
    return body && other.AttachedRigidbody() == body;
}

void Hitbox3D::OnTriggerEnter(engine::Collider& other) {
    if (!IsSelf(other)) onHitboxEnter.Invoke(other);
}

void Hitbox3D::OnTriggerExit(engine::Collider& other) {
    if (!IsSelf(other)) onHitboxExit.Invoke(other);
}

void Hitbox3D::SetColliderActive(bool value) {
    if (engine::Collider* c = coll.Get()) c->SetEnabled(value);
}

#pragma once
// Forwards the trigger contacts of its collider as events, except contacts with colliders of
// its own rigid body (self-contacts).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/Events.h"

class Hitbox3D : public engine::Component {
public:
    engine::Ref<engine::Collider> coll;
    EventCollider onHitboxEnter;
    EventCollider onHitboxExit;

    void SetColliderActive(bool value);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool IsSelf(const engine::Collider& other) const;
};

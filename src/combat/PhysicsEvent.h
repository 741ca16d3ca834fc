#pragma once
// Forwards its object's trigger and contact notices, unchanged, to four events that builders
// bind.
#include "engine/core/Component.h"
#include "foundation/Events.h"

class PhysicsEvent : public engine::Component {
public:
    EventCollider onTriggerEnter;
    EventCollider onTriggerExit;
    EventCollision onCollisionEnter;
    EventCollision onCollisionExit;

    void OnTriggerEnter(engine::Collider& other) override { onTriggerEnter.Invoke(other); }
    void OnTriggerExit(engine::Collider& other) override { onTriggerExit.Invoke(other); }
    void OnCollisionEnter(engine::Collision& collision) override { onCollisionEnter.Invoke(collision); }
    void OnCollisionExit(engine::Collision& collision) override { onCollisionExit.Invoke(collision); }
};

/*
 * Builds collider objects and records the physics callbacks they receive, so that a test can
 * compare whole call sequences as strings. A test adds a Recorder to an object, steps the world
 * and takes the list, which empties it for the next phase. Box makes a collider without a body and
 * Ball one with a body, a difference that decides which pairs report contacts.
 */
#pragma once
// Shared pieces of the physics tests: named layers, a callback recorder, object makers.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace physics_test {

// The game names these at start-up; tests name them the same way.
inline int Layer(const char* name, int preferred) {
    // A registered name keeps its number, so the result can differ from preferred and callers must
    // use the returned value.
    const int existing = engine::LayerMask::NameToLayer(name);
    if (existing >= 0) return existing;
    engine::LayerMask::SetLayerName(preferred, name);
    return preferred;
}

// Writes "enter:<other>", "exit:<other>", "hit:<other>", "unhit:<other>" per callback.
class Recorder : public engine::Component {
public:
    std::vector<std::string> calls;
    void OnTriggerEnter(engine::Collider& other) override { calls.push_back("enter:" + other.GetGameObject().Name()); }
    void OnTriggerExit(engine::Collider& other) override { calls.push_back("exit:" + other.GetGameObject().Name()); }
    void OnCollisionEnter(engine::Collision& c) override {
        calls.push_back("hit:" + c.GetGameObject().Name());
        lastNormal = c.normal;
    }
    void OnCollisionExit(engine::Collision& c) override { calls.push_back("unhit:" + c.GetGameObject().Name()); }
    // Leaves the list empty but keeps lastNormal, which can still be read afterwards.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    glm::vec3 lastNormal{0.0f};
};

// The size is in full edge lengths. The box counts as static unless a parent carries a Rigidbody.
inline engine::GameObject* Box(const char* name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->GetTransform().SetPosition(position);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
}

inline engine::GameObject* Ball(const char* name, glm::vec3 position, float radius, bool kinematic = true) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->GetTransform().SetPosition(position);
    o->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    o->AddComponent<engine::Rigidbody>()->SetIsKinematic(kinematic);
    return o;
}

using Calls = std::vector<std::string>;

}  // namespace physics_test

#pragma once
// The physics subsystem: owns the Box2D world of the ground plane, the registered
// colliders and bodies, the layer collision matrix and the contact pairs.
// Steps once per frame in the Physics phase on game time:
//   sync colliders from transforms (and layers, shapes) -> step -> write dynamic bodies
//   back -> diff touching pairs with the last step -> exits, then enters.
// A step, a sync and a query never allocate once their buffers have grown.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public Subsystem {
public:
    static constexpr uint32_t STEPS = StepBit(FrameStep::Physics);

    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnFrameStep(FrameStep phase) override;
    // One step of `deltaSeconds` (skipped when not positive); used by the frame and benchmarks.
    void Step(float deltaSeconds);

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void OnShapeChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void OnBodySettingsChanged(Rigidbody& body);
    glm::vec3 BodyVelocity(const Rigidbody& body) const;
    void SetBodyVelocity(Rigidbody& body, const glm::vec3& velocity);

    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    uint32_t LayerCollisionMask(int layer) const;

    int OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity, uint32_t layerMask,
                      QueryTriggers triggers);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                 uint32_t layerMask, QueryTriggers triggers);
    void SyncTransforms();

    size_t ColliderCount() const;
    size_t BodyCount() const;
    size_t TouchingPairCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine

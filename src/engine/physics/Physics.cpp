/*
 * Forwards the static game-facing calls to the current engine's physics world, which is looked up
 * on each call, so no state is kept here. The two raycast forms share one world call and differ in
 * whether a hit record is filled.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

PhysicsWorld& World() { return Engine::Current().GetSubsystem<PhysicsWorld>(); }

}  // namespace

// The world stores which layers do collide, so the flag is inverted here.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    World().SetLayerCollision(layerA, layerB, !ignore);
}

// A layer out of range reads as ignored, because the world answers false for it.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return !World().LayersCollide(layerA, layerB); }

uint32_t Physics::GetLayerCollisionMask(int layer) { return World().LayerCollisionMask(layer); }

int Physics::OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity, uint32_t layerMask,
                           QueryTriggers triggers) {
    return World().OverlapSphere(center, radius, buffer, capacity, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, QueryTriggers triggers) {
    return World().Raycast(origin, direction, maxDistance, &hit, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    return World().Raycast(origin, direction, maxDistance, nullptr, layerMask, triggers);
}

void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace engine

#pragma once
// Game-facing physics: the layer collision matrix and the queries. Everything forwards
// to the running engine's PhysicsWorld.
//
// Rules worth knowing:
// - A pair of colliders reports only when at least one side has a Rigidbody (two static
//   colliders never report). Trigger pairs report OnTriggerEnter/Exit; solid pairs report
//   OnCollisionEnter/Exit when at least one side is a dynamic (non-kinematic) body.
// - Each callback goes once to every component of both objects (and of the Rigidbody's
//   object when that differs), enabled or not, exits before enters, pairs in order of
//   registration.
// - A collider that is disabled, deactivated or destroyed reports no exit: its pairs
//   are forgotten. Enabled again inside a trigger, it reports a new enter.
// - Nothing is stepped or reported while game time stands still (time scale 0).
// - Queries see transforms as they are when called; they test the footprint in the
//   ground plane against the live layer of each collider's object.
#include <cstdint>
#include <span>

#include <glm/glm.hpp>

namespace engine {

class Collider;

enum class QueryTriggers : uint8_t { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // in the plane, facing the ray
    float distance = 0.0f;
};

class Physics {
public:
    static constexpr uint32_t ALL_LAYERS = 0xffffffffu;
    static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << 2);  // all but "Ignore Raycast"

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Mask of the layers that `layer` collides with.
    static uint32_t GetLayerCollisionMask(int layer);

    // Colliders whose footprint lies within `radius` of `center` (in the plane), nearest
    // first (distance from the centre to the footprint, 0 when inside), ties by
    // registration order. Writes at most `capacity` and returns how many it wrote.
    static int OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity,
                             uint32_t layerMask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::Collide);
    static int OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> buffer,
                             uint32_t layerMask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::Collide) {
        return OverlapSphere(center, radius, buffer.data(), static_cast<int>(buffer.size()), layerMask, triggers);
    }

    // First collider hit along the ray within maxDistance (3-D distance along `direction`,
    // which need not be normalised). A ray that starts inside a footprint does not hit it;
    // a vertical ray hits nothing.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, QueryTriggers triggers = QueryTriggers::Collide);

    // Moves colliders to their transforms now (queries and steps do this themselves).
    static void SyncTransforms();
};

}  // namespace engine

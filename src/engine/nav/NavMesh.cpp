/*
 * Forwards each static call to the running engine's Navigation subsystem, so callers need no
 * reference to it. Nothing is kept between calls: the subsystem is looked up afresh each time
 * through Engine::Current(). Arguments and results pass through unchanged, and the queries
 * themselves are Navigation's.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Engine.h"
#include "engine/nav/Navigation.h"

namespace engine {
namespace {

const Navigation& Nav() { return Engine::Current().GetSubsystem<Navigation>(); }

}  // namespace

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance) {
    return Nav().SamplePosition(source, hit, maxDistance);
}

bool NavMesh::MoveAlongSurface(const glm::vec3& from, const glm::vec3& to, glm::vec3& result) {
    return Nav().MoveAlongSurface(from, to, result);
}

bool NavMesh::RandomPointInCircle(const glm::vec3& center, float radius, glm::vec3& result) {
    return Nav().RandomPointInCircle(center, radius, result);
}

int NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, glm::vec3* corners, int capacity,
                           NavPathStatus* status) {
    return Nav().CalculatePath(from, to, corners, capacity, status);
}

}  // namespace engine

#pragma once
// Queries on the baked surface, for characters moved by code and for game logic.
// All answer false (and leave outputs alone) when no surface is baked.
#include <glm/glm.hpp>

namespace engine {

enum class NavPathStatus : uint8_t { Complete, Partial, Invalid };

struct NavMeshHit {
    glm::vec3 position{0.0f};
    float distance = 0.0f;
};

class NavMesh {
public:
    // Nearest point of the surface within maxDistance of source.
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance);
    // Slides from `from` (snapped to the surface) toward `to`, stopping at edges and walls;
    // the result lies on the surface. This keeps a directly moved character inside.
    static bool MoveAlongSurface(const glm::vec3& from, const glm::vec3& to, glm::vec3& result);
    // A random surface point within radius of centre (in the plane) reachable from it.
    static bool RandomPointInCircle(const glm::vec3& center, float radius, glm::vec3& result);
    // Corners of the path from `from` to `to`, start and end included; at most capacity.
    static int CalculatePath(const glm::vec3& from, const glm::vec3& to, glm::vec3* corners, int capacity,
                             NavPathStatus* status = nullptr);
};

}  // namespace engine

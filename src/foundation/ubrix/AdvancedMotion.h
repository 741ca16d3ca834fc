#pragma once
// Ready-made arc motion: a hop to a point.
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace Ubrix {

class AdvancedMotion {
public:
    // Rises to max(current, destination height) + height in duration/2 (out-quad), then
    // falls to the destination height in duration/2 (in-quad), while x and z move
    // linearly over the whole duration. Returns the z tween.
    static engine::Tween DoParabolaMotion(engine::Transform& transform, const glm::vec3& destination, float height,
                                          float duration);
};

}  // namespace Ubrix

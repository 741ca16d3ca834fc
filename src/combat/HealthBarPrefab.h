#pragma once
// The world-space bar over a zombie or a barrier: a dark back and a coloured fill (two
// sprites) under an object that faces the way the camera looks, hidden until the first hit.
// Put it under the holder before the holder's Health wakes, which finds it.
#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {
class Transform;
}
class HealthBar;

class HealthBarPrefab {
public:
    static constexpr float BORDER = 0.02f;  // the back shows around the fill
    static constexpr float TWEEN_SECONDS = 0.3f;

    static HealthBar* Attach(engine::Transform& holder, const glm::vec3& localPosition, const glm::vec2& size,
                             const engine::Color& fill);
};

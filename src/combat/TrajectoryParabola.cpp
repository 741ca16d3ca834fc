/*
 * DoMove notes the old position before moving, since the facing comes from the difference. PointAt
 * rewrites peak on each call, so peak belongs to the ends passed last.
 */
#include "combat/TrajectoryParabola.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

glm::vec3 TrajectoryParabola::PointAt(const glm::vec3& startPos, const glm::vec3& endPos, float t) {
    const float d = glm::length(endPos - startPos);
    // The floor acts as a switch: length 2.9 adds nothing, 3 or more adds the full height. Ends at
    // y 0 and 1, 5 units apart, peak at 3.
    peak = std::max(startPos.y, endPos.y) + std::floor(std::min(d / standardDist, 1.0f)) * height;
    constexpr float HALF_PI = std::numbers::pi_v<float> * 0.5f;
    glm::vec3 p;
    p.x = startPos.x + (endPos.x - startPos.x) * t;
    p.z = startPos.z + (endPos.z - startPos.z) * t;
    if (t < 0.5f) {
        const float u = 2.0f * t;
        p.y = startPos.y + (peak - startPos.y) * std::sin(u * HALF_PI);
    } else {
        const float u = 2.0f * (t - 0.5f);
        // At t = 0.5 this gives exactly peak, so the two halves join.
        p.y = peak + (endPos.y - peak) * (1.0f - std::cos(u * HALF_PI));
    }
    return p;
}

void TrajectoryParabola::DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) {
    engine::Transform& tf = GetTransform();
    lastPos = tf.Position();
    const glm::vec3 position = PointAt(startPos, endPos, t);
    tf.SetPosition(position);
    Face(position - lastPos);
}

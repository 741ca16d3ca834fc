/*
 * Places the shot from its two ends and t, keeping no state; t past 1 holds it at the end.
 */
#include "combat/TrajectoryLinear.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void TrajectoryLinear::DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) {
    GetTransform().SetPosition(startPos + (endPos - startPos) * std::clamp(t, 0.0f, 1.0f));
    Face(endPos - startPos);
}

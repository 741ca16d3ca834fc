#pragma once
// A shot bent through a random point near the player: a cubic Bezier whose two inner control
// points are both controlPoint, (1 - t)^3 S + 3 t (1 - t) C + t^3 E, facing the way it moved.
// Each switch-on draws controlPoint.x around the player's x (+-0.4) and controlPoint.y in
// [1, outerRange]; controlPoint.z is never drawn and keeps its value.
#include <glm/glm.hpp>

#include "combat/ITrajectory.h"

class TrajectoryArc : public ITrajectory {
public:
    static constexpr float SIDE_SPREAD = 0.4f;
    static constexpr float MIN_HEIGHT = 1.0f;

    float outerRange = 3.0f;
    glm::vec3 lastPos{0.0f};
    glm::vec3 controlPoint{0.0f};

    void OnEnable() override;
    void DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) override;
};

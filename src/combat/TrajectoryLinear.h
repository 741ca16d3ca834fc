#pragma once
// A straight shot: S + (E - S) x clamp(t, 0, 1), facing along E - S.
#include "combat/ITrajectory.h"

class TrajectoryLinear : public ITrajectory {
public:
    void DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) override;
};

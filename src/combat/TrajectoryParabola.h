#pragma once
// A lob: linear in the plane (t not clamped), rising with a sine ease-out to `peak` over the
// first half and falling with a sine ease-in to the end over the second, facing the way it
// moved. The peak is the higher end raised by `height`, only for shots at least standardDist
// long; shorter shots fly flat at the level of the higher end.
#include <glm/glm.hpp>

#include "combat/ITrajectory.h"

class TrajectoryParabola : public ITrajectory {
public:
    static constexpr float standardDist = 3.0f;

    float height = 2.0f;
    float peak = 0.0f;
    glm::vec3 lastPos{0.0f};

    void DoMove(const glm::vec3& startPos, const glm::vec3& endPos, float t) override;
    // The point at progress t, with `peak` set for this shot.
    glm::vec3 PointAt(const glm::vec3& startPos, const glm::vec3& endPos, float t);
};

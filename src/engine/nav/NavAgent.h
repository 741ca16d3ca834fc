#pragma once
// An agent of the crowd that walks its object on the surface. It moves the transform
// in the Navigation phase on game time; the crowd steps at 30 Hz and the transform is drawn
// between its last two places, so it shows the agent one crowd step (33 ms) late. A transform moved by code is followed along
// the surface (a jump farther than WARP_DISTANCE is a warp), so a character steered by
// code stays inside walls and edges.
// On the last straight stretch to its destination an agent stops avoiding (it still
// collides with other agents): the crowd's avoidance would otherwise slow it to a crawl
// where the destination lies against a wall, a barrier or a closed door.
// A destination set before the agent is enabled or before a surface exists is kept and
// used as soon as the agent stands on a surface. Disabling the agent drops its path,
// its destination and the stopped flag.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavAgent final : public Component {
public:
    static constexpr float WARP_DISTANCE = 2.0f;

    enum class Avoidance : uint8_t { None, Low, Medium, Good, High };

    // True when a path was requested now; false when the agent is off the surface (the
    // destination is kept for later) or the point has no surface near it.
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& Destination() const { return destination; }
    bool HasDestination() const { return hasDestination; }
    void ResetPath();

    bool IsStopped() const { return stopped; }
    void SetStopped(bool value);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }
    bool Warp(const glm::vec3& position);

    glm::vec3 Velocity() const;
    glm::vec3 DesiredVelocity() const;
    // Along the path's corners; infinity while a path is pending, 0 without a path.
    float RemainingDistance() const;
    bool PathPending() const;
    bool HasPath() const;
    NavPathStatus PathStatus() const;
    bool IsOnNavMesh() const;

    float Speed() const { return speed; }
    void SetSpeed(float value);
    float Acceleration() const { return acceleration; }
    void SetAcceleration(float value);
    float AngularSpeed() const { return angularSpeed; }  // degrees per second
    void SetAngularSpeed(float value) { angularSpeed = value; }
    float StoppingDistance() const { return stoppingDistance; }
    void SetStoppingDistance(float value) { stoppingDistance = value; }
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    Avoidance ObstacleAvoidance() const { return avoidance; }
    void SetObstacleAvoidance(Avoidance value);

    // Off: no other agent sees this one, so none avoids, pushes or blocks it (the player,
    // whom zombies must reach to strike). It still walks the surface like any agent.
    bool CollidesWithAgents() const { return collideWithAgents; }
    void SetCollidesWithAgents(bool value);

    bool updatePosition = true;  // write the agent's place to the transform
    bool updateRotation = true;  // turn the transform toward the way it walks

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    void PushParameters();

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    Avoidance avoidance = Avoidance::Low;
    bool collideWithAgents = true;

    glm::vec3 destination{0.0f};
    bool hasDestination = false;
    bool stopped = false;
    bool arrived = false;      // within stopping distance: held still until the target moves
    bool lastStretch = false;  // the destination is the next corner
    bool clearWay = false;     // no agent met at the crowd's last step was in its way: nothing to avoid
    int32_t crowdIndex = -1;
    uint8_t crowdSet = 0;         // which crowd of the Navigation holds it
    glm::vec3 lastWritten{0.0f};  // where the agent last put its transform
    uint32_t writtenPose = 0;     // the transform's pose version once the agent last wrote or followed it
    glm::vec3 fromPos{0.0f};      // its place before the crowd's last step, where the drawn place starts
    float turnStep = -1.0f;       // the turn of a frame (radians) that turnCos and turnSin are for
    float turnCos = 1.0f;
    float turnSin = 0.0f;
    glm::vec2 faced{0.0f};        // the velocity (x, z) the transform was last turned fully toward
};

}  // namespace engine

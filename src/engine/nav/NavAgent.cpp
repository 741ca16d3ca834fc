/*
 * Keeps an agent's settings and goal in its own fields and passes the work on to the Navigation
 * subsystem, looked up afresh on each call. Without that subsystem the setters still store their
 * values, and the queries answer with false, zero or Invalid. Enabling registers the agent and
 * disabling removes it.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/nav/Navigation.h"

namespace engine {
namespace {

Navigation* Nav() { return Engine::Current().FindSubsystem<Navigation>(); }

}  // namespace

bool NavAgent::SetDestination(const glm::vec3& target) {
    // Stored before the request, so the goal stays even when this returns false.
    destination = target;
    hasDestination = true;
    Navigation* nav = Nav();
    return nav && nav->RequestDestination(*this);
}

// The stopped flag is left alone: an agent stopped before the reset is still stopped when it gets
// its next destination.
void NavAgent::ResetPath() {
    hasDestination = false;
    arrived = false;
    lastStretch = false;
    if (Navigation* nav = Nav()) nav->ResetPath(*this);
}

void NavAgent::SetStopped(bool value) {
    // Setting the same value again must not halt the agent or push its parameters a second time.
    if (stopped == value) return;
    stopped = value;
    Navigation* nav = Nav();
    if (!nav) return;
    if (value) nav->HaltAgent(*this);
    else nav->PushParameters(*this);
}

bool NavAgent::Warp(const glm::vec3& position) {
    Navigation* nav = Nav();
    return nav && nav->Warp(*this, position);
}

glm::vec3 NavAgent::Velocity() const {
    const Navigation* nav = Nav();
    return nav ? nav->AgentVelocity(*this, false) : glm::vec3(0.0f);
}

glm::vec3 NavAgent::DesiredVelocity() const {
    const Navigation* nav = Nav();
    return nav ? nav->AgentVelocity(*this, true) : glm::vec3(0.0f);
}

float NavAgent::RemainingDistance() const {
    const Navigation* nav = Nav();
    // Zero also stands for no Navigation, so a caller testing for arrival should check HasPath as
    // well.
    return nav ? nav->RemainingDistance(*this) : 0.0f;
}

bool NavAgent::PathPending() const {
    const Navigation* nav = Nav();
    return nav && nav->PathPending(*this);
}

bool NavAgent::HasPath() const {
    const Navigation* nav = Nav();
    return nav && nav->HasPath(*this);
}

NavPathStatus NavAgent::PathStatus() const {
    const Navigation* nav = Nav();
    return nav ? nav->PathStatus(*this) : NavPathStatus::Invalid;
}

bool NavAgent::IsOnNavMesh() const {
    const Navigation* nav = Nav();
    return nav && nav->IsOnNavMesh(*this);
}

void NavAgent::SetSpeed(float value) {
    // Negative input becomes 0, so -2 stores 0; acceleration, radius and height are limited the
    // same way.
    speed = std::max(value, 0.0f);
    PushParameters();
}

void NavAgent::SetAcceleration(float value) {
    acceleration = std::max(value, 0.0f);
    PushParameters();
}

void NavAgent::SetRadius(float value) {
    radius = std::max(value, 0.0f);
    PushParameters();
}

void NavAgent::SetHeight(float value) {
    height = std::max(value, 0.0f);
    PushParameters();
}

void NavAgent::SetObstacleAvoidance(Avoidance value) {
    avoidance = value;
    PushParameters();
}

void NavAgent::SetCollidesWithAgents(bool value) {
    collideWithAgents = value;
    // This flag has its own notification instead of going through PushParameters like the other
    // settings.
    if (Navigation* nav = Nav()) nav->OnCollisionFlagChanged(*this);
}

void NavAgent::PushParameters() {
    if (Navigation* nav = Nav()) nav->PushParameters(*this);
}

// Enabling takes Navigation by reference and so relies on it being there, while OnDisable copes
// with its absence.
void NavAgent::OnEnable() { Engine::Current().GetSubsystem<Navigation>().AddAgent(*this); }

void NavAgent::OnDisable() {
    // Removed first, while the fields below still hold their values. Speed, radius and the other
    // settings are not reset, so they carry over to the next enabling.
    if (Navigation* nav = Nav()) nav->RemoveAgent(*this);
    hasDestination = false;
    stopped = false;
    arrived = false;
    lastStretch = false;
    clearWay = false;
}

}  // namespace engine

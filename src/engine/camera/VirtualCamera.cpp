/*
 * Computes the pose and lens a virtual camera offers, from its own transform and its follow and
 * look-at targets. Enabling it registers it with the brain and computes a first pose at once.
 * Later updates ease from the stored state, which doubles as the damping history and counts only
 * while stateValid is set.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

bool VirtualCamera::IsLive() const {
    const auto* brain = Engine::Current().FindSubsystem<CameraBrain>();
    return brain && brain->LiveCamera() == this;
}

void VirtualCamera::UpdateState(float deltaTime) {
    const Transform& own = GetTransform();
    const glm::quat bodyRotation = own.Rotation();
    // A target that is gone (destroyed) leaves the camera holding its last pose.
    const Transform* target = follow.Get();
    // A valid id with no object means the target was set and is gone, not that none was set.
    const bool lostFollow = !target && follow.Id().IsValid() && stateValid;
    glm::vec3 desired = own.Position();
    if (target) desired = target->Position() + followOffset - (bodyRotation * glm::vec3(0, 0, 1)) * cameraDistance;
    else if (lostFollow) desired = state.position;

    glm::vec3 position = desired;
    if (stateValid && damping > 0.0f && target) {
        // Exponential decay keeps the easing independent of frame rate: with damping 0.5 and
        // deltaTime 0.25, k is about 0.9, and a second such step leaves a hundredth of the gap.
        const float k = 1.0f - std::exp(-deltaTime * DAMPING_RATE / damping);
        position = state.position + (desired - state.position) * k;
    }

    glm::quat rotation = bodyRotation;
    if (const Transform* look = lookAt.Get()) {
        const glm::vec3 dir = look->Position() - position;
        // A target at the camera's own position gives no direction, so the body rotation stays.
        if (glm::length(dir) > 1e-6f) rotation = Transform::LookRotation(dir);
    } else if (lookAt.Id().IsValid() && stateValid) {
        rotation = state.rotation;
    }

    state.position = position;
    state.rotation = rotation;
    state.fieldOfView = fieldOfView;
    state.orthographicSize = orthographicSize;
    stateValid = true;
}

void VirtualCamera::OnEnable() {
    stateValid = false;
    auto& brain = Engine::Current().GetSubsystem<CameraBrain>();
    activation = brain.NextActivation();
    brain.Register(*this);
    // A camera enabled mid-frame has a pose before the brain first looks at it.
    UpdateState(0.0f);
}

void VirtualCamera::OnDisable() {
    if (auto* brain = Engine::Current().FindSubsystem<CameraBrain>()) brain->Unregister(*this);
}

}  // namespace engine

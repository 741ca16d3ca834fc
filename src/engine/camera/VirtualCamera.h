#pragma once
// A camera the brain may put live: the enabled one with the highest priority drives the
// main camera (ties go to the one enabled last). Framing: with a follow target the camera
// keeps its own rotation and sits `cameraDistance` back along its view from the target
// plus `followOffset`, closing the gap over `damping` seconds; without one it stays where
// its transform is. A look-at target turns it to face that target. A target that is
// destroyed leaves the camera holding its last pose. The computed pose is
// kept in State(); the virtual camera's own transform is authoring data and is not moved.
#include <cstdint>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

class VirtualCamera final : public Component {
public:
    // ln(100): after `damping` seconds 99% of the gap is closed.
    static constexpr float DAMPING_RATE = 4.60517f;

    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    glm::vec3 followOffset{0.0f};  // world space, added to the follow target
    float cameraDistance = 10.0f;  // the "zoom"
    float damping = 0.0f;          // seconds; 0 follows exactly
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;

    const CameraState& State() const { return state; }
    // The next update jumps to the target instead of closing in (a teleport, a warp).
    void Snap() { stateValid = false; }
    uint64_t ActivationOrder() const { return activation; }
    bool IsLive() const;

    // Called by the brain once a frame for every enabled virtual camera.
    void UpdateState(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    CameraState state;
    bool stateValid = false;
    uint64_t activation = 0;
};

}  // namespace engine

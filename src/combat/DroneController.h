#pragma once
// The drone's flight: every frame it closes clamp(moveSpeed x frame time, 0, 1) of the gap to
// droneTarget (an exponential follow; a frame of 1 / moveSpeed or longer lands it on the
// point), and while the player walks and its gun has no target it turns toward the player's
// direction at TURN_SPEED. Its gun (droneWeapon) turns it toward a target itself.
// Switched on by the gameplay once the drone is unlocked; it finds the player when it starts.
// Bus: none. Clock: game time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class DroneWeapon;
class PlayerController;

class DroneController : public engine::Component {
public:
    static constexpr float TURN_SPEED = 2.0f;

    engine::Ref<DroneWeapon> droneWeapon;
    engine::Ref<engine::Transform> droneTarget;  // the point it keeps to, near the player
    float moveSpeed = 4.0f;                      // share of the gap closed per second
    engine::Ref<PlayerController> player;        // the scene's player when unset

    void Start() override;
    void Update() override;
};

#pragma once
// The drone rig of the gameplay scene: "DroneTarget", the point the drone keeps to, following
// the player at FOLLOW_OFFSET (above the shoulder, clear of the health bar) without turning
// with him; and "Drone", switched off until the gameplay switches it on, carrying
// DroneController and DroneWeapon, a low-poly quadcopter (a slate body with an orange nose
// light, four arms, four rotors whose blades spin, a blob shadow on the ground) and its gun:
// the rifle's record and tracer, obstacles ignored, with the drone's own report.
// The design data must be loaded when it is built (the gun's weapon record).
#include <glm/glm.hpp>

#include "engine/core/Prefab.h"

namespace engine {
class Transform;
}

class DronePrefab {
public:
    static constexpr const char* DRONE = "Drone";
    static constexpr const char* TARGET = "DroneTarget";
    static constexpr const char* GUN = "Gun";
    static constexpr int WEAPON_ID = 0;                          // the rifle's record
    static constexpr glm::vec3 FOLLOW_OFFSET{-1.1f, 2.4f, 0.0f};  // from the player's feet
    static constexpr float MOVE_SPEED = 4.0f;                    // share of the gap closed per second
    static constexpr float SCAN_INTERVAL = 0.5f;                 // seconds between target scans
    static constexpr float ROTOR_SPEED = 1440.0f;                // degrees per second

    // `follow` is the player's transform; without one the target stays where it is made.
    static engine::Prefab Make(engine::Transform* follow);
};

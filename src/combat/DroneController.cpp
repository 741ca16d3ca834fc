/*
 * Steers the drone by writing its transform each frame, position first, then heading. The two are
 * independent: without a droneTarget it stays in place but can still turn, and a missing or
 * standing player leaves only the follow.
 */
#include "combat/DroneController.h"

#include <algorithm>

#include "combat/DroneWeapon.h"
#include "combat/PlayerController.h"
#include "data/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

void DroneController::Start() {
    if (!player) player = Tamsk::Utilities::Player();
    if (!droneWeapon) droneWeapon = GetGameObject().GetComponent<DroneWeapon>();
}

void DroneController::Update() {
    const float dt = engine::Time::DeltaTime();
    engine::Transform& t = GetTransform();
    if (const engine::Transform* goal = droneTarget.Get()) {
        const glm::vec3 at = t.Position();
        // With moveSpeed 4 and a 0.02 s frame the share is 0.08: a gap of 1 shrinks to 0.92.
        t.SetPosition(at + (goal->Position() - at) * std::clamp(moveSpeed * dt, 0.0f, 1.0f));
    }
    const PlayerController* p = player.Get();
    if (!p || p->direction == glm::vec3(0.0f)) return;
    const DroneWeapon* gun = droneWeapon.Get();
    if (gun && gun->WeaponTarget()) return;
    Tamsk::Utilities::LookAtDirection(t, p->direction, TURN_SPEED, false);
}

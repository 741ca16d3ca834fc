#pragma once
// A gun that fires a fan of pellets: the fire-rate figure of its statistics is the pellet
// count, and it fires SHOTS_PER_SECOND x globalFireRate shots a second at any level. Pellet i
// lands beside the target at baseAngle + GetShiftedAngle steps of betweenAngle (world units
// along the gun's right axis, despite the names): 0, +1, -1, +2, -2 ... around centerAngle.
// A pellet with no free projectile is skipped; the shot still counts.
// Bus: none. Clock: game time.
#include <cstdint>

#include <glm/glm.hpp>

#include "combat/Weapon.h"

class Shotgun : public Weapon {
public:
    static constexpr float SHOTS_PER_SECOND = 1.5f;

    int32_t bulletPerShoot = 0;
    glm::vec2 offset{0.0f, 0.0f};  // x along the gun's forward, y up
    float centerAngle = 0.0f;
    float betweenAngle = 10.0f;
    float baseAngle = 0.0f;
    engine::Ref<engine::Transform> trans;  // the gun's transform, last read

    // Steps 0, +1, -1, +2, -2 ... of `between` from `base` for way 0, 1, 2, 3, 4 ...
    static float GetShiftedAngle(int wayIndex, float base, float between);

    void GetWeaponStat() override;
    void Shoot() override;
};

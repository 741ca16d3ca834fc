#pragma once
// A heavy pistol: one slug a shot at the base weapon's rate, aimed `offset` past the target
// along the gun's forward, so a piercing slug also finds what stands behind it.
// Bus: none. Clock: game time.
#include "combat/Weapon.h"

class DesertEagle : public Weapon {
public:
    float offset = 0.0f;

    void Shoot() override;
};

#pragma once
// The laser gun fires no projectiles: on each tick (localFireRate / globalFireRate game
// seconds) whatever enemy is inside its beam's end takes the hit damage, not necessarily the
// aim target. The beam itself (Laser) shows, sounds and finds that enemy.
// Bus: none. Clock: game time.
#include "combat/Weapon.h"

class Laser;

class LaserGun : public Weapon {
public:
    engine::Ref<Laser> laserLine;

    void Update() override;
};

#pragma once
// Asset data kept beside a gun: its weapon, its auto-aim and a delay setting. It has no
// behaviour of its own; shooting is driven by the Weapon's per-frame step alone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Weapon;
class WeaponAutoAim;

class WeaponAutoShoot : public engine::Component {
public:
    engine::Ref<Weapon> weapon;
    engine::Ref<WeaponAutoAim> autoAim;
    float delay = 0.0f;  // seconds; read by nothing
};

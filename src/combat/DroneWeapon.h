#pragma once
// The drone's gun holder: one Weapon among the drone's children, aimed from the drone itself
// with obstacles ignored (it flies over the walls), always at its first stats entry with the
// global multipliers left at 1, so upgrades and skins never reach it. Set up once, when it
// starts; the player's death disarms it until the revival (its targeting keeps scanning).
// Bus: hears Dead (DisableWeapon) and Revive (EnableWeapon), parameterless. Clock: game time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Weapon;
struct WeaponLocalData;

class DroneWeapon : public engine::Component {
public:
    engine::Ref<Weapon> weapon;  // the first Weapon among the children when unset

    engine::Transform* WeaponTarget() const;
    // The weapon's design record; null without a weapon.
    const WeaponLocalData* Data() const;

    void EnableWeapon();
    void DisableWeapon();

    void Start() override;

private:
    Weapon* FindWeapon();
    void GetWeaponData();
};

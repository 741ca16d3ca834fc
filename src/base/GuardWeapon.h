#pragma once
// The guard's gun holder: the player's weapon machinery aimed from the guard's figure, with
// obstacles ignored (a guard sees over the walls of his post). Its figures come from the
// weapon's first stats entry times 1.2^(level - 1); the global upgrades and skins are the
// player's and do not reach it. The player's death silences it until the revival.
// Bus: hears Dead and Revive (parameter form). Clock: game time (the weapon's).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/Observer.h"

class Weapon;
struct WeaponLocalData;

class GuardWeapon : public engine::Component {
public:
    static constexpr float LEVEL_FACTOR = 1.2f;

    engine::Ref<engine::Transform> guard;  // the figure, turned toward the target
    engine::Ref<Weapon> weapon;            // the first Weapon among the children when unset

    // The weapon's design record; null without a weapon.
    const WeaponLocalData* Data() const;

    // Targeting and projectiles, once; later calls change nothing.
    void Init();
    void GetWeaponData(int32_t lev);
    void SetWeaponEnable(bool isEnabled);

    void Start() override;

private:
    Weapon* FindWeapon();
    void OnDead(EventData data);
    void OnRevive(EventData data);
};

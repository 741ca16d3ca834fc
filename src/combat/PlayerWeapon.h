#pragma once
// The player's guns: one Weapon per WeaponID (entry i is of type i), of which only the stored
// equipped one is switched on. Equipping reads the global multipliers (upgrade levels x the
// skin's bonuses), the gun's look and its own statistics, and sets up its targeting and pool
// the first time. Callers store the new equipped id before they call EquipWeapon.
// Bus: raises ChangeWeapon on every equip; hears UpgradeWeaponGlobal and ChangeSkin (parameter
// form: the current gun's multipliers) and ChangeWeapon (SetCurrentGunActive).
// Clock: none.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/Observer.h"

class Weapon;

class PlayerWeapon : public engine::Component {
public:
    std::vector<engine::Ref<Weapon>> weaponList;  // by WeaponID

    // weaponList[stored equipped id]; a stored id outside the list falls back to entry 0
    // (logged, the store left as it is). Null only without weapons.
    Weapon* CurrentWeapon() const;
    void EquipWeapon(Weapon& weapon);
    void SetCurrentGunActive();
    void GetWeaponGlobalStat(Weapon& weapon);
    void GetWeaponSkinState(Weapon& weapon);

    void Start() override;

private:
    void OnGlobalStatChange(EventData data);
    int EquippedIndex() const;
    mutable int reportedBadId = -1;  // the broken stored id last logged, so a frame loop logs it once
    // The stored id as last read, kept until the store changes: the gun is asked for every frame.
    mutable int storedId = 0;
    mutable uint64_t storedRevision = 0;
};

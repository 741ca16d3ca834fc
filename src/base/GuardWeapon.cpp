/*
 * Sets up the guard's weapon, scales it to his level and switches it with the player's death and
 * revival. Init needs both the weapon and the figure, while the level and enable calls need only
 * the weapon and do nothing without one.
 */
#include "base/GuardWeapon.h"

#include <cmath>
#include <string>

#include "combat/Weapon.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

Weapon* GuardWeapon::FindWeapon() {
    if (!weapon) weapon = GetGameObject().GetComponentInChildren<Weapon>(true);
    return weapon.Get();
}

// Reads the stored reference without searching the children, so it can be null until FindWeapon
// has run or the reference has been set.
const WeaponLocalData* GuardWeapon::Data() const {
    const Weapon* w = weapon.Get();
    return w ? &w->weaponLocalData : nullptr;
}

void GuardWeapon::Start() {
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::Dead, CallbackObserverParam::Bind(this, &GuardWeapon::OnDead));
    bus.AddObserver(EventID::Revive, CallbackObserverParam::Bind(this, &GuardWeapon::OnRevive));
}

void GuardWeapon::Init() {
    Weapon* w = FindWeapon();
    engine::Transform* aimer = guard.Get();
    if (!w || !aimer) {
        engine::Log::Error("GuardWeapon " + GetGameObject().Path() + ": no weapon or no guard figure to aim from");
        return;
    }
    w->Init(*aimer, true);
    w->InitProjectile();
}

void GuardWeapon::GetWeaponData(int32_t lev) {
    Weapon* w = FindWeapon();
    if (!w) return;
    const auto& stats = w->weaponLocalData.stats;
    if (stats.empty()) {
        engine::Log::Error("GuardWeapon " + GetGameObject().Path() + ": weapon '" + w->weaponLocalData.itemName +
                           "' has no stats; the guard deals no damage");
        // Zeroing both figures keeps values from an earlier level from staying in force.
        w->localDamage = 0;
        w->localFireRate = 0.0f;
        return;
    }
    // Level 1 gives a factor of 1. At level 3 it is 1.2 * 1.2 = 1.44, so a base damage of 10
    // becomes 14.4 and is cut to 14, while the fire rate keeps its fraction.
    const float m = std::pow(LEVEL_FACTOR, static_cast<float>(lev - 1));
    w->localDamage = static_cast<int32_t>(static_cast<float>(stats[0].damage) * m);
    w->localFireRate = stats[0].fireRate * m;
}

void GuardWeapon::SetWeaponEnable(bool isEnabled) {
    if (Weapon* w = FindWeapon()) w->SetEnabled(isEnabled);
}

void GuardWeapon::OnDead(EventData) { SetWeaponEnable(false); }
void GuardWeapon::OnRevive(EventData) { SetWeaponEnable(true); }

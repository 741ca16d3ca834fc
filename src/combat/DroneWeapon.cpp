/*
 * Finds the drone's Weapon, sets it up once and switches it off and on with the player's death and
 * revival. FindWeapon searches and stores the result, while WeaponTarget and Data only read what
 * is stored, so they give null until a Weapon is set or found.
 */
#include "combat/DroneWeapon.h"

#include "combat/Weapon.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "foundation/Observer.h"

Weapon* DroneWeapon::FindWeapon() {
    if (!weapon) weapon = GetGameObject().GetComponentInChildren<Weapon>(true);
    return weapon.Get();
}

engine::Transform* DroneWeapon::WeaponTarget() const {
    const Weapon* w = weapon.Get();
    return w ? w->WeaponTarget() : nullptr;
}

const WeaponLocalData* DroneWeapon::Data() const {
    const Weapon* w = weapon.Get();
    return w ? &w->weaponLocalData : nullptr;
}

void DroneWeapon::Start() {
    Weapon* w = FindWeapon();
    if (!w) {
        engine::Log::Error("DroneWeapon " + GetGameObject().Path() + ": no Weapon among its children; the drone is unarmed");
    } else {
        w->Init(GetTransform(), true);
        w->InitProjectile();
        // Comes after Init and InitProjectile, so the damage and rate of the first stats entry
        // stand whatever those two set.
        GetWeaponData();
    }
    Observer& bus = Observer::Instance();
    // Bound even when no Weapon was found; the two handlers search again.
    bus.AddObserver(EventID::Dead, CallbackObserverVoid::Bind(this, &DroneWeapon::DisableWeapon));
    bus.AddObserver(EventID::Revive, CallbackObserverVoid::Bind(this, &DroneWeapon::EnableWeapon));
}

// Needs a stored Weapon: it is read here without a null test, and Start calls this only after
// finding one.
void DroneWeapon::GetWeaponData() {
    Weapon* w = weapon.Get();
    const auto& stats = w->weaponLocalData.stats;
    if (stats.empty()) {
        engine::Log::Error("DroneWeapon " + GetGameObject().Path() + ": weapon '" + w->weaponLocalData.itemName +
                           "' has no stats; the drone deals no damage");
        w->localDamage = 0;
        w->localFireRate = 0.0f;
        return;
    }
    w->localDamage = stats[0].damage;
    w->localFireRate = stats[0].fireRate;
}

void DroneWeapon::EnableWeapon() {
    if (Weapon* w = FindWeapon()) w->SetEnabled(true);
}

void DroneWeapon::DisableWeapon() {
    if (Weapon* w = FindWeapon()) w->SetEnabled(false);
}

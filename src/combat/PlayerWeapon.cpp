/*
 * Keeps the equipped gun switched on and its multipliers current. EquippedIndex resolves the
 * stored id, CurrentWeapon turns it into a gun, and EquipWeapon prepares a gun before announcing
 * it on the bus. SetCurrentGunActive follows the stored id, not the gun handed to EquipWeapon,
 * which is why the id has to be stored first.
 */
#include "combat/PlayerWeapon.h"

#include <string>

#include "combat/PlayerSkin.h"
#include "combat/Weapon.h"
#include "combat/WeaponSkin.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "foundation/GameEvents.h"

int PlayerWeapon::EquippedIndex() const {
    const uint64_t revision = engine::Prefs::Revision();
    // The store is read again only when its revision has moved. Revision 0 forces a read, since
    // storedRevision also starts at 0 and would otherwise match before anything was read.
    if (revision == 0 || revision != storedRevision) {
        storedId = PlayerSave::GetWeaponIsUsing();
        storedRevision = revision;
    }
    const int id = storedId;
    if (id >= 0 && static_cast<size_t>(id) < weaponList.size()) return id;
    if (reportedBadId != id) {
        reportedBadId = id;
        engine::Log::Error("PlayerWeapon: the stored equipped weapon " + std::to_string(id) +
                           " (weapon_using) is not one of the " + std::to_string(weaponList.size()) +
                           " weapons; using weapon 0.");
    }
    return 0;
}

Weapon* PlayerWeapon::CurrentWeapon() const {
    if (weaponList.empty()) return nullptr;
    return weaponList[static_cast<size_t>(EquippedIndex())].Get();
}

void PlayerWeapon::EquipWeapon(Weapon& weapon) {
    GetWeaponGlobalStat(weapon);
    GetWeaponSkinState(weapon);
    weapon.Init(GetTransform(), false);
    weapon.InitProjectile();
    weapon.GetWeaponStat();
    // Raised last, so listeners find the gun with its multipliers, look, pool and statistics
    // already set up.
    Raise<EventID::ChangeWeapon>();
}

void PlayerWeapon::SetCurrentGunActive() {
    const int equipped = EquippedIndex();
    for (size_t i = 0; i < weaponList.size(); ++i)
        if (Weapon* w = weaponList[i].Get()) w->GetGameObject().SetActive(static_cast<int>(i) == equipped);
}

void PlayerWeapon::GetWeaponGlobalStat(Weapon& weapon) {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    PlayerSkin* skin = GetGameObject().GetComponent<PlayerSkin>();
    const float damageBonus = skin ? skin->GetSkinBonusStat(SkinBonusType::Damage, 1.0f) : 1.0f;
    const float rateBonus = skin ? skin->GetSkinBonusStat(SkinBonusType::FireRate, 1.0f) : 1.0f;
    const float damage = db ? db->GetGlobalDamageUpgradeAt(PlayerSave::WeaponGlobalDamageLevel()) : 1.0f;
    const float rate = db ? db->GetFireRateUpgradeAt(PlayerSave::WeaponGlobalFireRateLevel()) : 1.0f;
    // Assigned afresh, so repeated calls do not compound: an upgrade of 1.2 with a skin bonus of
    // 1.5 gives 1.8 each time. A missing database or skin counts as a factor of 1.
    weapon.globalDamage = damage * damageBonus;
    weapon.globalFireRate = rate * rateBonus;
}

void PlayerWeapon::GetWeaponSkinState(Weapon& weapon) {
    if (WeaponSkin* look =
            weapon.weaponSkin ? weapon.weaponSkin.Get() : weapon.GetGameObject().GetComponent<WeaponSkin>())
        look->GetCurrentMat(weapon);
}

void PlayerWeapon::Start() {
    if (Weapon* current = CurrentWeapon()) EquipWeapon(*current);
    // The ChangeWeapon raised by this first equip came before the binding below, so the guns are
    // switched directly.
    SetCurrentGunActive();
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::UpgradeWeaponGlobal, CallbackObserverParam::Bind(this, &PlayerWeapon::OnGlobalStatChange));
    bus.AddObserver(EventID::ChangeSkin, CallbackObserverParam::Bind(this, &PlayerWeapon::OnGlobalStatChange));
    bus.AddObserver(EventID::ChangeWeapon, CallbackObserverVoid::Bind(this, &PlayerWeapon::SetCurrentGunActive));
}

void PlayerWeapon::OnGlobalStatChange(EventData) {
    // Only the gun in hand is refreshed; another gun takes its multipliers in EquipWeapon when its
    // turn comes.
    if (Weapon* current = CurrentWeapon()) GetWeaponGlobalStat(*current);
}

/*
 * Ties the saved global damage level to its upgrade button: Init reads level and cap, and LoadData
 * stores the level and shows the next one.
 */
#include "base/UpgradeDamage.h"

#include "data/GameDatabase.h"
#include "data/MapObjectLevelLimitation.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"

void UpgradeDamage::Init() {
    const MapObjectLevelLimitation* caps = Caps("UpgradeDamage");
    // Without limits for the environment the cap falls back to 1.
    LevelMax = caps ? caps->gunDamageLevel : 1;
    UpgradeLevel = PlayerSave::WeaponGlobalDamageLevel();
    EventID = EventID::UpgradeWeaponGlobal;
    Description = "DAMAGE";
    IsInit = true;
}

void UpgradeDamage::LoadData() {
    if (!IsInit) return;
    PlayerSave::SetWeaponGlobalDamageLevel(UpgradeLevel);
    const int32_t level = PlayerSave::WeaponGlobalDamageLevel();
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    // Stored level 0 is shown as 1 and priced at index 1.
    ShowLevel(level + 1, db ? &db->weaponUpgradeData.damageUpgradeCost : nullptr, level + 1,
              "weaponUpgradeData.damageUpgradeCost");
}

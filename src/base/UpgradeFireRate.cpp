/*
 * Ties the saved global fire rate level to its upgrade button, on the same event as the damage
 * upgrade, so listeners hear both alike.
 */
#include "base/UpgradeFireRate.h"

#include "data/GameDatabase.h"
#include "data/MapObjectLevelLimitation.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"

void UpgradeFireRate::Init() {
    const MapObjectLevelLimitation* caps = Caps("UpgradeFireRate");
    LevelMax = caps ? caps->gunFireRateLevel : 1;
    UpgradeLevel = PlayerSave::WeaponGlobalFireRateLevel();
    EventID = EventID::UpgradeWeaponGlobal;
    Description = "FIRE RATE";
    IsInit = true;
}

void UpgradeFireRate::LoadData() {
    // Storing before Init has read the save would replace the player's level with an unloaded one.
    if (!IsInit) return;
    PlayerSave::SetWeaponGlobalFireRateLevel(UpgradeLevel);
    // Read back after storing, so that the label and price follow what the save holds.
    const int32_t level = PlayerSave::WeaponGlobalFireRateLevel();
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    ShowLevel(level + 1, db ? &db->weaponUpgradeData.fireRateUpgradeCost : nullptr, level + 1,
              "weaponUpgradeData.fireRateUpgradeCost");
}

/*
 * Copies the saved health level into the shared upgrade fields at Init and stores it back on
 * LoadData.
 */
#include "base/UpgradeHealth.h"

#include "data/GameDatabase.h"
#include "data/MapObjectLevelLimitation.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"

void UpgradeHealth::Init() {
    const MapObjectLevelLimitation* caps = Caps("UpgradeHealth");
    LevelMax = caps ? caps->playerHealthLevel : 1;
    UpgradeLevel = PlayerSave::PlayerHealthLevel();
    EventID = EventID::UpgradeStat;
    Description = "HEALTH";
    IsInit = true;
}

void UpgradeHealth::LoadData() {
    if (!IsInit) return;
    PlayerSave::SetPlayerHealthLevel(UpgradeLevel);
    // Read back after the store, so the display follows what PlayerSave holds: level 0 shows as 1,
    // with price index 0.
    const int32_t level = PlayerSave::PlayerHealthLevel();
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    ShowLevel(level + 1, db ? &db->playerUpgradeData.healthCost : nullptr, level, "playerUpgradeData.healthCost");
}

/*
 * Moves the player's speed level between PlayerSave and the shared upgrade fields, and shows it
 * with the next price.
 */
#include "base/UpgradeSpeed.h"

#include "data/GameDatabase.h"
#include "data/MapObjectLevelLimitation.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"

void UpgradeSpeed::Init() {
    const MapObjectLevelLimitation* caps = Caps("UpgradeSpeed");
    LevelMax = caps ? caps->playerSpeedLevel : 1;
    UpgradeLevel = PlayerSave::PlayerSpeedLevel();
    EventID = EventID::UpgradeStat;
    Description = "SPEED";
    IsInit = true;
}

void UpgradeSpeed::LoadData() {
    if (!IsInit) return;
    PlayerSave::SetPlayerSpeedLevel(UpgradeLevel);
    // Saved levels count from 0: a stored 2 shows as 3 and takes its price from index 2.
    const int32_t level = PlayerSave::PlayerSpeedLevel();
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    ShowLevel(level + 1, db ? &db->playerUpgradeData.speedCost : nullptr, level, "playerUpgradeData.speedCost");
}

/*
 * Ties the barrier level in the save to the upgrade button: Init reads it, LoadData writes it back
 * and shows the next level with its price.
 */
#include "base/UpgradeBarrier.h"

#include "data/GameDatabase.h"
#include "data/MapObjectLevelLimitation.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"

void UpgradeBarrier::Init() {
    const MapObjectLevelLimitation* caps = Caps("UpgradeBarrier");
    LevelMax = caps ? caps->barrierLevel : 1;
    UpgradeLevel = PlayerSave::BarrierLevel();
    EventID = EventID::UpgradeBarrier;
    Description = "BARRICADE";
    IsInit = true;
}

void UpgradeBarrier::LoadData() {
    // Before Init, UpgradeLevel has not been read from the save, and storing it would overwrite
    // the player's level.
    if (!IsInit) return;
    PlayerSave::SetBarrierLevel(UpgradeLevel);
    const int32_t level = PlayerSave::BarrierLevel();
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    ShowLevel(level + 1, db ? &db->barrierData.upgradeCost : nullptr, level + 1, "barrierData.upgradeCost");
}

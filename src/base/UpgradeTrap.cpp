/*
 * Carries the saved trap level into the shared upgrade fields and back, and shows it with its next
 * price.
 */
#include "base/UpgradeTrap.h"

#include "data/GameDatabase.h"
#include "data/MapObjectLevelLimitation.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"

void UpgradeTrap::Init() {
    const MapObjectLevelLimitation* caps = Caps("UpgradeTrap");
    LevelMax = caps ? caps->trapLevel : 1;
    UpgradeLevel = PlayerSave::TrapLevel();
    EventID = EventID::UpgradeTrap;
    Description = "TRAPS";
    IsInit = true;
}

void UpgradeTrap::LoadData() {
    if (!IsInit) return;
    PlayerSave::SetTrapLevel(UpgradeLevel);
    const int32_t level = PlayerSave::TrapLevel();
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    // Unlike health and speed, the price index is one ahead of the stored level: 0 shows as 1 and
    // uses index 1.
    ShowLevel(level + 1, db ? &db->trapData.upgradeCost : nullptr, level + 1, "trapData.upgradeCost");
}

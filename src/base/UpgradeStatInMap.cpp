/*
 * Reloads the health and speed buttons, but returns early during a running level; an unset button
 * is skipped without affecting the other.
 */
#include "base/UpgradeStatInMap.h"

#include "base/UpgradeButton.h"
#include "data/Utilities.h"
#include "gameplay/GPBase.h"

void UpgradeStatInMap::Init() { EventID = EventID::UpgradeStat; }

void UpgradeStatInMap::LoadData() {
    const GPBase* gameplay = Tamsk::Utilities::Gameplay();
    if (gameplay && gameplay->IsInGameplay) return;
    if (UpgradeButton* b = upgradeHealthBtn.Get()) b->LoadData();
    if (UpgradeButton* b = upgradeSpeedBtn.Get()) b->LoadData();
}

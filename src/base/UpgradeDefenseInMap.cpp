/*
 * Refreshes the barrier and trap buttons together, skipping either one that is not set.
 */
#include "base/UpgradeDefenseInMap.h"

#include "base/UpgradeButton.h"
#include "data/Utilities.h"
#include "gameplay/GPBase.h"

void UpgradeDefenseInMap::Init() { EventID = EventID::UpgradeDefense; }

void UpgradeDefenseInMap::LoadData() {
    const GPBase* gameplay = Tamsk::Utilities::Gameplay();
    // During play nothing is repainted; with no gameplay object the refresh goes ahead.
    if (gameplay && gameplay->IsInGameplay) return;
    if (UpgradeButton* b = upgradeBarrierBtn.Get()) b->LoadData();
    if (UpgradeButton* b = upgradeTrapBtn.Get()) b->LoadData();
}

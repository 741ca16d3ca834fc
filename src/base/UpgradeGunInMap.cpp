/*
 * Reloads the damage and fire rate buttons, skipping both while a level is being played; without a
 * GPBase the reload goes ahead.
 */
#include "base/UpgradeGunInMap.h"

#include "base/UpgradeButton.h"
#include "data/Utilities.h"
#include "gameplay/GPBase.h"

void UpgradeGunInMap::Init() { EventID = EventID::UpgradeWeaponGlobal; }

void UpgradeGunInMap::LoadData() {
    const GPBase* gameplay = Tamsk::Utilities::Gameplay();
    if (gameplay && gameplay->IsInGameplay) return;
    if (UpgradeButton* b = upgradeDamageBtn.Get()) b->LoadData();
    if (UpgradeButton* b = upgradeFireRateBtn.Get()) b->LoadData();
}

#pragma once
// The upgrade of the player's maximum health at the stat station: the stored PlayerHealthLevel level, capped
// by the environment's playerHealthLevel, the next level priced at playerUpgradeData.healthCost[level].
// Bus: a purchase raises UpgradeStat (through its UpgradeButton). Clock: none.
#include "base/IUpgradeStat.h"
#include "engine/core/Component.h"

class UpgradeHealth : public engine::Component, public IUpgradeStat {
public:
    void Init() override;
    void LoadData() override;
    void UpgradeSuccess() override {}
};

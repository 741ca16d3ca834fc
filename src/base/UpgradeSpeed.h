#pragma once
// The upgrade of the player's move speed at the stat station: the stored PlayerSpeedLevel level, capped
// by the environment's playerSpeedLevel, the next level priced at playerUpgradeData.speedCost[level].
// Bus: a purchase raises UpgradeStat (through its UpgradeButton). Clock: none.
#include "base/IUpgradeStat.h"
#include "engine/core/Component.h"

class UpgradeSpeed : public engine::Component, public IUpgradeStat {
public:
    void Init() override;
    void LoadData() override;
    void UpgradeSuccess() override {}
};

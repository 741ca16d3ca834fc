#pragma once
// The upgrade of the damage of every trap at the defence station: the stored TrapLevel level, capped
// by the environment's trapLevel, the next level priced at trapData.upgradeCost[level + 1].
// Bus: a purchase raises UpgradeTrap (through its UpgradeButton). Clock: none.
#include "base/IUpgradeStat.h"
#include "engine/core/Component.h"

class UpgradeTrap : public engine::Component, public IUpgradeStat {
public:
    void Init() override;
    void LoadData() override;
    void UpgradeSuccess() override {}
};

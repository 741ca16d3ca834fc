#pragma once
// The upgrade of the maximum health of every barrier at the defence station: the stored BarrierLevel level, capped
// by the environment's barrierLevel, the next level priced at barrierData.upgradeCost[level + 1].
// Bus: a purchase raises UpgradeBarrier (through its UpgradeButton). Clock: none.
#include "base/IUpgradeStat.h"
#include "engine/core/Component.h"

class UpgradeBarrier : public engine::Component, public IUpgradeStat {
public:
    void Init() override;
    void LoadData() override;
    void UpgradeSuccess() override {}
};

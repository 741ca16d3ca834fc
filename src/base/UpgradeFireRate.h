#pragma once
// The upgrade of the global weapon fire rate (all guns) at the gun station: the stored WeaponGlobalFireRateLevel level,
// capped by the environment's gunFireRateLevel, the next level priced at weaponUpgradeData.fireRateUpgradeCost[level +
// 1]. Bus: a purchase raises UpgradeWeaponGlobal (through its UpgradeButton). Clock: none.
#include "base/IUpgradeStat.h"
#include "engine/core/Component.h"

class UpgradeFireRate : public engine::Component, public IUpgradeStat {
public:
    void Init() override;
    void LoadData() override;
    void UpgradeSuccess() override {}
};

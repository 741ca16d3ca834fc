#pragma once
// The upgrade of the global weapon damage (all guns) at the gun station: the stored WeaponGlobalDamageLevel level,
// capped by the environment's gunDamageLevel, the next level priced at weaponUpgradeData.damageUpgradeCost[level + 1].
// Bus: a purchase raises UpgradeWeaponGlobal (through its UpgradeButton). Clock: none.
#include "base/IUpgradeStat.h"
#include "engine/core/Component.h"

class UpgradeDamage : public engine::Component, public IUpgradeStat {
public:
    void Init() override;
    void LoadData() override;
    void UpgradeSuccess() override {}
};

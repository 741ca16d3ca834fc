#pragma once
// The gun station: the buttons of the global damage and fire rate of every gun. It refreshes them only
// between levels, after UpgradeWeaponGlobal.
// Bus: none itself (its UpgradeInMap subscribes the refresh to EventID). Clock: none.
#include "base/IUpgradeInMap.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UpgradeButton;

class UpgradeGunInMap : public engine::Component, public IUpgradeInMap {
public:
    engine::Ref<UpgradeButton> upgradeDamageBtn;
    engine::Ref<UpgradeButton> upgradeFireRateBtn;

    void Init() override;
    void LoadData() override;
};

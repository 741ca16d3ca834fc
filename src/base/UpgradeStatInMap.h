#pragma once
// The stat station: the buttons of the player's health and speed. It refreshes them only
// between levels, after UpgradeStat.
// Bus: none itself (its UpgradeInMap subscribes the refresh to EventID). Clock: none.
#include "base/IUpgradeInMap.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UpgradeButton;

class UpgradeStatInMap : public engine::Component, public IUpgradeInMap {
public:
    engine::Ref<UpgradeButton> upgradeHealthBtn;
    engine::Ref<UpgradeButton> upgradeSpeedBtn;

    void Init() override;
    void LoadData() override;
};

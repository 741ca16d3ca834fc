#pragma once
// The defence station: the buttons of the barricades and the traps. It refreshes them only
// between levels, after UpgradeDefense (raised by each barrier and trap once it applied an
// upgrade).
// Bus: none itself (its UpgradeInMap subscribes the refresh to EventID). Clock: none.
#include "base/IUpgradeInMap.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UpgradeButton;

class UpgradeDefenseInMap : public engine::Component, public IUpgradeInMap {
public:
    engine::Ref<UpgradeButton> upgradeBarrierBtn;
    engine::Ref<UpgradeButton> upgradeTrapBtn;

    void Init() override;
    void LoadData() override;
};

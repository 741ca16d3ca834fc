#pragma once
// The upgrade of one guard at his post's station: the guard's own level (1 is the hired
// guard, so the shown level is the level itself), capped by the environment's guardLevel,
// the next level priced at guardUpgradeData.upgradeCost[level]. The level reaches the map
// record through the guard (his updateData).
// Bus: none (its EventID is None); a purchase raises the guard's onUpgrade. Clock: none.
#include "base/IUpgradeStat.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GuardController;

class UpgradeGuard : public engine::Component, public IUpgradeStat {
public:
    engine::Ref<GuardController> guard;

    void Init() override;
    void LoadData() override;
    void UpgradeSuccess() override;
    bool IsGuardMaxLevel() const { return LevelMax == CurLevelUI; }
};

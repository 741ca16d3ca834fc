#pragma once
// The design-data asset: all tuning of the game, read-only while it runs. Loaded from
// content/design.json by DesignLoader, which has checked every invariant noted here.
#include <vector>

#include "data/ItemData.h"
#include "data/MapData.h"
#include "data/UpgradeData.h"
#include "foundation/SingletonAsset.h"

class GameDatabase : public SingletonAsset<GameDatabase> {
public:
    PlayerUpgradeData playerUpgradeData;
    WeaponUpgradeData weaponUpgradeData;
    std::vector<WeaponLocalData> weaponList;  // position = WeaponID; at least 8, id == position
    std::vector<SkinData> skinDatas;          // position = SkinID; at least 5
    MapData mapData;
    BarrierData barrierData;
    TrapData trapData;
    GuardUpgradeData guardUpgradeData;
    CurrencyBonusData currencyBonusData;

    // globalBaseStat.damage x 1.15^level
    float GetGlobalDamageUpgradeAt(int level) const;
    // globalBaseStat.fireRate x 1.15^level
    float GetFireRateUpgradeAt(int level) const;
    // Premium weapons when isPremiumOnly, else normal ones when isNormalOnly, else none; in list order.
    std::vector<const WeaponLocalData*> GetWeaponDataListWithFilter(bool isPremiumOnly, bool isNormalOnly) const;
};

/*
 * Scales the global weapon damage and fire rate by the upgrade level, and picks weapons out of the
 * design list by their premium flag.
 */
#include "data/GameDatabase.h"

#include <cmath>

namespace {
constexpr float UPGRADE_STEP = 1.15f;
}

float GameDatabase::GetGlobalDamageUpgradeAt(int level) const {
    return weaponUpgradeData.globalBaseStat.damage * std::pow(UPGRADE_STEP, static_cast<float>(level));
}

float GameDatabase::GetFireRateUpgradeAt(int level) const {
    return weaponUpgradeData.globalBaseStat.fireRate * std::pow(UPGRADE_STEP, static_cast<float>(level));
}

std::vector<const WeaponLocalData*> GameDatabase::GetWeaponDataListWithFilter(bool isPremiumOnly,
                                                                              bool isNormalOnly) const {
    std::vector<const WeaponLocalData*> result;
    if (!isPremiumOnly && !isNormalOnly) return result;
    // The result points into weaponList, so the pointers dangle once that vector changes or the
    // asset is destroyed.
    for (const WeaponLocalData& w : weaponList)
        if (isPremiumOnly ? w.isPremium : !w.isPremium) result.push_back(&w);
    return result;
}

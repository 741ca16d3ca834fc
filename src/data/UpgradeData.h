#pragma once
// Upgrade and price tables of the design data. Lists are indexed by a stored upgrade
// level; where a price is read at "level + 1" entry 0 is not a price (see each field).
#include <cstdint>
#include <string>
#include <vector>

struct BaseStat {
    float damage = 1.0f;
    float fireRate = 1.0f;
};

struct WeaponUpgradeData {
    BaseStat globalBaseStat;
    std::vector<int32_t> damageUpgradeCost;    // price of the next level at entry level + 1
    std::vector<int32_t> fireRateUpgradeCost;  // price of the next level at entry level + 1
    std::vector<std::string> weaponMat;        // 0 normal, 1 locked preview, 2 golden
};

struct PlayerUpgradeData {
    std::vector<int32_t> healthStat;
    std::vector<float> speedStat;
    std::vector<float> speedAnimStat;
    std::vector<int32_t> healthCost;  // price of the next level at entry level
    std::vector<int32_t> speedCost;   // price of the next level at entry level
};

struct MapDefenseObjectData {
    std::vector<int32_t> upgradeCost;
};

struct BarrierData : MapDefenseObjectData {
    // upgradeCost: price of the next barrier level at entry level + 1.
    std::vector<int32_t> healthUpgradeStat;
    std::vector<int32_t> rebuildAllDiamondCost;

    // The rebuild-all price at a barrier level, clamped to the table (0 without one).
    int32_t RebuildAllCostAt(int32_t level) const {
        if (rebuildAllDiamondCost.empty()) return 0;
        const int32_t last = static_cast<int32_t>(rebuildAllDiamondCost.size()) - 1;
        return rebuildAllDiamondCost[static_cast<size_t>(level < 0 ? 0 : level > last ? last : level)];
    }
};

struct TrapData : MapDefenseObjectData {
    // upgradeCost: entry 0 unlocks a trap; price of the next trap level at entry level + 1.
    std::vector<int32_t> damageUpgradeStat;
};

struct GuardUpgradeData : MapDefenseObjectData {
    // upgradeCost: entry 0 hires a guard; a guard at level L (from 1) pays entry L for the next.
    std::vector<std::string> upgradeMaterials;  // a guard at level L wears entry L - 1
};

struct CurrencyBonusData {
    std::string URL;
    std::string diamondRangeFetch;
    std::vector<int32_t> diamondBonusEachLevel;  // by level number; 3 beyond the list
};

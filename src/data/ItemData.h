#pragma once
// Inventory items of the design data: weapons and skins. Pictures are names the
// renderer resolves.
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameEnums.h"

struct ItemData {
    int32_t id = 0;  // the item's WeaponID or SkinID
    std::string itemName;
    std::string description;
    std::string icon;
};

struct Stats {
    int32_t damage = 0;  // per shot; per pellet for the shotgun, per tick for the flamethrower and the laser
    // Read by weapon kind, before the global fire-rate multiplier: shots per second for the
    // base weapon; pellets per shot for the shotgun (truncated; it fires 1.5 shots a second);
    // seconds between damage ticks for the flamethrower and the laser gun (divided by the
    // multiplier, so a larger value is slower).
    float fireRate = 0.0f;
};

struct WeaponLocalData : ItemData {
    std::string goldenIcon;
    std::vector<Stats> stats;  // by the weapon's own level; entry 0 is the one in use
    float fireRange = 1.0f;
    float projectileMoveSpeed = 10.0f;
    std::vector<int32_t> upgradeCost;
    int32_t isDiscoveredInWorld = 0;
    int32_t unlockGoldCost = 0;
    int32_t unlockDiamondCost = 0;
    int32_t goldenDiamondCost = 0;
    bool isPremium = false;
};

struct SkinBonus {
    SkinBonusType skinBonusType = SkinBonusType::Health;
    float skinBonusValue = 1.0f;
};

struct SkinData : ItemData {
    int32_t isDiscoveredInWorld = 0;
    int32_t unlockDiamondCost = 0;
    std::vector<SkinBonus> skinBonusValues;

    // The value of the last entry of that type, or `defaultValue` when there is none.
    float GetBonus(SkinBonusType type, float defaultValue) const {
        float result = defaultValue;
        for (const SkinBonus& b : skinBonusValues)
            if (b.skinBonusType == type) result = b.skinBonusValue;
        return result;
    }
};

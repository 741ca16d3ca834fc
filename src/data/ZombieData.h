#pragma once
// One design asset per zombie kind. Registered in kind order: the position among the
// loaded ZombieData assets is the kind index the wave table counts.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

class ZombieData : public engine::Asset {
public:
    std::string zombieName;
    std::vector<int32_t> health;   // by environment
    std::vector<float> moveSpeed;  // by environment
    float attackRange = 0.3f;
    std::vector<int32_t> damageDealtToDoor;  // by environment
    std::vector<float> atkDoorCD;            // by environment
    int32_t damageDealtToPlayer = 1;
    float randomSpreadRange = 0.2f;
    std::vector<int32_t> goldDropPerUnit;  // by environment
    int32_t diamondDropPerUnit = 0;
    std::vector<int32_t> explosiveDamage;  // by environment
    std::string URL;
    std::string healthRF;
    std::string damageDealtToDoorRF;
    std::string atkDoorCDRF;
    std::string moveSpeedRF;
    std::string explosiveDamageRF;
};

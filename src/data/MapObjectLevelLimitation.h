#pragma once
// The level caps of one environment: each is the level, counted from 1, at which that
// upgrade shows "MAX LEVEL". Registered in environment order, named
// "MapObjectLevelLimitation_<environment>".
#include <cstdint>

#include "engine/core/Asset.h"

class MapObjectLevelLimitation : public engine::Asset {
public:
    int32_t gunDamageLevel = 1;
    int32_t gunFireRateLevel = 1;
    int32_t playerHealthLevel = 1;
    int32_t playerSpeedLevel = 1;
    int32_t guardLevel = 1;
    int32_t barrierLevel = 1;
    int32_t trapLevel = 1;

    // The caps of environment 0..2, or nullptr when the content has none.
    static const MapObjectLevelLimitation* ForEnvironment(int environment);
};

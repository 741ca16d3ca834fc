#pragma once
// The map table of the design data: per environment its layout file and default state,
// and the wave of every level.
#include <cstdint>
#include <string>
#include <vector>

#include "data/MapSaveData.h"

struct ZombieSpawnAmount {
    std::vector<int32_t> zombieType;  // entry i: zombies of kind i (the pool's kind index)
};

struct MapData {
    std::vector<MapSaveData> defaultMapSaveData;       // by environment
    std::vector<std::string> map;                      // layout files under content/, by environment
    std::vector<ZombieSpawnAmount> zombieSpawnAmount;  // by level number
    std::string URL;
    std::string zombieRangeFetch;
};

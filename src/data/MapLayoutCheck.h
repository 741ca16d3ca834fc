#pragma once
// The rules of a map layout that span its records and the design data: ids and references,
// rooms and their blockers, barriers standing in wall gaps and facing out to their spawn
// boxes, places on the floor of their rooms, and a walk over a 0.25 m grid showing that a
// zombie from every spawn box reaches the player start with every room open and every
// barrier down, round every prop. The walk keeps the navigation bake's agent radius clear of
// walls, props and the floor's edge, as the baked surface does.
#include <cstddef>
#include <string>

#include "data/MapLayoutData.h"
#include "data/MapSaveData.h"
#include "data/RecordReader.h"

// What the design data says about one environment's layout.
struct MapLayoutExpectation {
    int environment = 0;
    std::string namedBy;       // the map table entry naming the file
    MapSaveData defaults;      // defaultMapSaveData of the environment
    std::string defaultsAt;    // its JSON path in the design data
    size_t weaponCount = 0;    // entries of weaponList
    float attackRange = 0.0f;  // the shortest reach among zombie kinds; 0 when there are none
    std::string attackRangeOf;
};

class MapLayoutCheck {
public:
    static constexpr float GRID_CELL = 0.25f;
    // Two points closer than this are one point (touching walls, a barrier on a wall's line).
    static constexpr float EPSILON = 1e-3f;
    // How far a prop keeps from a place (a station's zone is 2.4 m across).
    static constexpr float PROP_CLEARANCE = 1.2f;

    static void Run(RecordReader& r, const MapLayoutData& layout, const MapLayoutExpectation& expected);
};

#pragma once
// Reads a map layout file (content/maps/env<N>.json) into MapLayoutData and checks it, with
// MapLayoutCheck, against itself and the design data's map table. The readers are field
// tables (name, member, rule), so each field name is written once. Every broken rule is one
// line "<file>: <JSON path>: expected ..., found <cut excerpt>"; nothing is handed out
// unless the whole file passes.
//
// The file: {"environment": 0, "zombieSpawner": {"interval": s}, "playerStart": [x, z],
// "floor": [rect], "walls": [{"from", "to", "thickness", "height"}], "rooms": [{"id", "area",
// "openAtStart"}], "blockers": [{"id", "fromRoomID", "nextRoomID", "goldRequired",
// "position", "size", "nextRoomBarrier"}], "barriers": [{"id", "roomID", "position",
// "width", "facing", "spawnBox": {"center", "halfSize"}}], "stations": [{"kind", "roomID",
// "position"}], "guardPosts", "traps": [{"id", "roomID", "position"}], "chests": [{"id",
// "roomID", "position", "chestType", "goldRewardAmount"?, "diamondRewardAmount"?}],
// "teleportPads": [{"id", "roomID", "position", "partner"}], "weaponPedestals": [{"roomID",
// "position", "weaponID"}], "palette"?: {"ground", "surround", "roomFloor", "roomFloorAlt",
// "wall", "prop", "propAccent", "foliage"} (each "#RRGGBB", each optional), "props"?: [{"kind",
// "roomID"? (-1: outside the base), "position", "size", "height"}]}; points and sizes are
// [x, z], rects {"min": [x, z], "max": [x, z]}.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/DesignLoader.h"
#include "data/MapLayoutCheck.h"
#include "data/MapLayoutData.h"

class MapLayout {
public:
    // Lists and objects inside each other; the shipped files need 5.
    static constexpr int MAX_NESTING = 16;
    static constexpr size_t MAX_FILE_BYTES = size_t{4} << 20;
    static constexpr size_t MAX_ENTRIES = 1000;      // in any one list
    static constexpr float MAX_COORDINATE = 200.0f;  // metres from the origin on x and z
    static constexpr size_t MAX_ERROR_LINES = 50;    // per file, then a count of the rest

    // A name of the map table that stays inside the content folder: relative, no "..", no
    // control bytes, ending in ".json".
    static bool IsContentPath(std::string_view name);
    // What the design data expects of environment `environment`'s layout.
    static MapLayoutExpectation ExpectationFor(const DesignContent& design, int environment);

    // The checked layout, or null with one line per broken rule added to `errors`.
    static std::unique_ptr<MapLayoutData> LoadText(std::string_view text, const std::string& fileLabel,
                                                   const MapLayoutExpectation& expected,
                                                   std::vector<std::string>& errors);
    static std::unique_ptr<MapLayoutData> LoadFile(const std::string& path, const MapLayoutExpectation& expected,
                                                   std::vector<std::string>& errors);
    // Every layout the design's map table names, relative to `dir`; `out` gets one entry per
    // environment, null where the table names none.
    static bool LoadAll(const std::string& dir, const DesignContent& design,
                        std::vector<std::unique_ptr<MapLayoutData>>& out, std::vector<std::string>& errors);
};

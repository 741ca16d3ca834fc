#pragma once
// Loads content/design.json into the design assets and checks every invariant the game
// code relies on (list lengths against the level caps, ids equal to positions, one
// entry per environment, ...). A violation names the file, the JSON path and what was
// expected; nothing is registered unless the whole file passes.
//
// Layout of the file: {"gameDatabase": {...GameDatabase fields...}, "zombieData": [kinds
// in pool order], "mapObjectLevelLimitation": [caps of environments 0..2],
// "tutorial": {"skipTutorial": false}}. Field names and order are those of the records.
// The map table names one layout file per environment (content/maps/env<N>.json, read by
// MapLayout); a directory load reads and checks those too.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameDatabase.h"
#include "data/JsonText.h"
#include "data/MapLayoutData.h"
#include "data/MapObjectLevelLimitation.h"
#include "data/TutorialSettings.h"
#include "data/ZombieData.h"

namespace engine {
class AssetRegistry;
}

struct DesignContent {
    std::unique_ptr<GameDatabase> gameDatabase;
    std::vector<std::unique_ptr<ZombieData>> zombieData;
    std::vector<std::unique_ptr<MapObjectLevelLimitation>> mapObjectLevelLimitation;
    std::unique_ptr<TutorialSettings> tutorial;
    // By environment; null where the map table names no layout yet.
    std::vector<std::unique_ptr<MapLayoutData>> mapLayouts;
};

class DesignLoader {
public:
    static constexpr const char* FILE_NAME = "design.json";
    static constexpr int ENVIRONMENT_COUNT = 3;
    static constexpr int MIN_WEAPONS = 8;
    static constexpr int MIN_SKINS = 5;
    static constexpr int MIN_WAVES = 5;
    static constexpr int MIN_WEAPON_MATERIALS = 3;
    // Lists and objects inside each other; the shipped file needs 7.
    static constexpr int MAX_NESTING = 64;
    static constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;
    // Bytes of an offending value, key or token quoted in an error line before "...".
    static constexpr size_t EXCERPT_BYTES = JsonText::EXCERPT_BYTES;

    // Parses and checks; `errors` gets one line per violation ("<file>: <path>: expected ...",
    // or "<file>:<line>:<column>: ..." when the text cannot be read as JSON). Never throws.
    static bool LoadFile(const std::string& path, DesignContent& out, std::vector<std::string>& errors);
    static bool LoadText(std::string_view text, const std::string& fileLabel, DesignContent& out,
                         std::vector<std::string>& errors);
    // <dir>/design.json, then every map layout its map table names (paths relative to dir).
    static bool LoadDirectory(const std::string& dir, DesignContent& out, std::vector<std::string>& errors);
    // The check alone; `filesRead` gets the files it read (design.json first).
    static bool ValidateDirectory(const std::string& dir, std::vector<std::string>& errors,
                                  std::vector<std::string>* filesRead = nullptr);

    // Hands the assets to the registry, replacing design assets loaded before.
    static void Register(engine::AssetRegistry& registry, DesignContent&& content);
    // LoadDirectory, then Register.
    static bool LoadInto(engine::AssetRegistry& registry, const std::string& dir, std::vector<std::string>& errors);
};

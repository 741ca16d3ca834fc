// The stored map record ("map_save_data") on any text: the reader refuses what is off the
// form with a path, what it reads writes back to the same record, and the mending against a
// map (the shipped environment 0, an empty map, an odd one) always leaves a record that fits:
// one entry per room, guard, trap, chest and blocker, paid gold within the price, no room
// that can never open left shut, and nothing left to mend a second time. The text also goes
// through the preference store as the game keeps it: what the game reads back is what the
// text says, and a refused record stays stored as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "base/MapManager.h"
#include "data/DesignLoader.h"
#include "data/MapSaveData.h"
#include "data/PlayerSave.h"
#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "foundation/PrefKeys.h"

namespace {

struct Map {
    MapManager::Shape shape;
    MapSaveData defaults;
};

// The shipped environment 0 as the map builds it: its layout's lists and its design caps.
Map Shipped() {
    DesignContent design;
    std::vector<std::string> errors;
    if (!DesignLoader::LoadDirectory(std::string(HOLDOUT_SOURCE_DIR) + "/content", design, errors) ||
        design.mapLayouts.empty() || !design.mapLayouts[0]) {
        std::fprintf(stderr, "the shipped content does not load: %s\n", errors.empty() ? "" : errors.front().c_str());
        std::abort();
    }
    const MapLayoutData& layout = *design.mapLayouts[0];
    Map m;
    m.shape.rooms = layout.rooms.size();
    for (const LayoutBlocker& b : layout.blockers) {
        m.shape.blockerPrice.push_back(b.goldRequired);
        m.shape.blockerNextRoom.push_back(b.nextRoomID);
    }
    m.shape.guards = layout.guardPosts.size();
    m.shape.traps = layout.traps.size();
    m.shape.chests = layout.chests.size();
    m.shape.guardLevelMax = design.mapObjectLevelLimitation[0]->guardLevel;
    m.defaults = design.gameDatabase->mapData.defaultMapSaveData[0];
    return m;
}

const std::vector<Map>& Maps() {
    static const std::vector<Map> maps = [] {
        Map odd;  // blockers to no room, to a room past the list, free; no level cap; no defaults
        odd.shape.rooms = 3;
        odd.shape.blockerPrice = {0, 10, 5, 7};
        odd.shape.blockerNextRoom = {-1, 1, 99, 1};
        odd.shape.guards = 2;
        odd.shape.chests = 1;
        return std::vector<Map>{Shipped(), Map{}, odd};
    }();
    return maps;
}

void CheckFits(const MapSaveData& r, const MapManager::Shape& s) {
    fuzz::Check(r.roomSaveDatas.size() == s.rooms && r.guardSaveDatas.size() == s.guards &&
                    r.trapSaveDatas.size() == s.traps && r.chestSaveDatas.size() == s.chests &&
                    r.blockerGoldReceived.size() == s.blockerPrice.size(),
                "a mended record has one entry per thing of the map");
    for (const GuardSaveData& g : r.guardSaveDatas)
        fuzz::Check(g.level >= 0 && (s.guardLevelMax < 0 || g.level <= s.guardLevelMax),
                    "a mended guard level is within the cap");
    std::vector<bool> opened(s.rooms, false);
    for (size_t b = 0; b < r.blockerGoldReceived.size(); ++b) {
        const int32_t gold = r.blockerGoldReceived[b], price = s.blockerPrice[b], next = s.blockerNextRoom[b];
        fuzz::Check(gold >= 0 && gold <= price, "mended paid gold is within the price");
        if (next < 0 || static_cast<size_t>(next) >= s.rooms) continue;
        opened[static_cast<size_t>(next)] = true;
        if (price > 0 && gold == price)
            fuzz::Check(r.roomSaveDatas[static_cast<size_t>(next)].isUnlocked, "a room paid in full is open");
    }
    for (size_t i = 0; i < s.rooms; ++i)
        fuzz::Check(opened[i] || r.roomSaveDatas[i].isUnlocked, "a room no blocker opens is open");
}

void CheckWritesBack(const MapSaveData& record) {
    std::string error;
    const std::optional<MapSaveData> again = MapSaveData::FromJson(record.ToJson(), error);
    fuzz::Check(again && *again == record, "a record written reads back the same", error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::vector<Map>& maps = Maps();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<MapSaveData> record = MapSaveData::FromJson(text, error);

    // The engine's store is in memory.
    static engine::Engine engine;
    engine::Prefs::SetString(PrefKeys::KEY_MAP_SAVE_DATA, text);
    const std::optional<MapSaveData> stored = PlayerSave::DeserializeMapSaveData();
    fuzz::Check(stored == record || (text.empty() && !stored), "the stored record reads as its text");
    fuzz::Check(engine::Prefs::GetString(PrefKeys::KEY_MAP_SAVE_DATA, "") == text, "a stored record is left as it was");

    if (!record) {
        fuzz::CheckErrorLine(error, 256, "a refused record says where");
        return 0;
    }
    CheckWritesBack(*record);
    for (const Map& map : maps) {
        MapSaveData mended = *record;
        const std::vector<std::string> wrong =
            MapManager::FitRecord(mended, map.shape, map.shape.rooms ? &map.defaults : nullptr);
        fuzz::Check(wrong.empty() == (mended == *record), "the mending reports exactly what it changed");
        CheckFits(mended, map.shape);
        MapSaveData twice = mended;
        fuzz::Check(MapManager::FitRecord(twice, map.shape, &map.defaults).empty() && twice == mended,
                    "a mended record needs no second mending");
        CheckWritesBack(mended);
    }
    return 0;
}

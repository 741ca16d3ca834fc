/*
 * Turns an upgrade's stored level into what its button shows and costs, using the running map's
 * caps and a price table. When either is lacking, the upgrade ends up as complete, so nothing can
 * be bought.
 */
#include "base/IUpgradeStat.h"

#include <algorithm>
#include <string>

#include "base/MapManager.h"
#include "data/MapObjectLevelLimitation.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"

const MapObjectLevelLimitation* IUpgradeStat::Caps(const char* who) {
    const MapManager* map = Tamsk::Utilities::MapManager();
    const MapObjectLevelLimitation* caps = map ? map->mapLimitation : nullptr;
    if (!caps)
        engine::Log::Error(std::string(who) + ": the map has no level caps (mapObjectLevelLimitation of environment " +
                           std::to_string(Tamsk::Utilities::MapId()) + "); nothing is sold");
    return caps;
}

void IUpgradeStat::ShowLevel(int32_t shown, const std::vector<int32_t>* costs, int32_t index, const char* table) {
    CurLevelUI = std::min(shown, LevelMax);
    if (CurLevelUI == LevelMax) return;
    // With three prices, index 3 fails here: CurLevelUI becomes LevelMax and GoldCost keeps its
    // former value. The sign test comes first because the cast would turn -1 into a huge index.
    if (!costs || index < 0 || static_cast<size_t>(index) >= costs->size()) {
        engine::Log::Error(Description + ": " + (costs ? "" : "no design data: ") + table + " has no entry " +
                           std::to_string(index) + " (level " + std::to_string(UpgradeLevel) + ", cap " +
                           std::to_string(LevelMax) + "); nothing more is sold");
        CurLevelUI = LevelMax;
        return;
    }
    GoldCost = (*costs)[static_cast<size_t>(index)];
}

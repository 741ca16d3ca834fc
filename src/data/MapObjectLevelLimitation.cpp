/*
 * Picks level caps by list position: with 3 registered, 2 gets the last and 3 gets nullptr.
 */
#include "data/MapObjectLevelLimitation.h"

#include <vector>

#include "engine/core/Engine.h"

const MapObjectLevelLimitation* MapObjectLevelLimitation::ForEnvironment(int environment) {
    // A negative number would pass the size test below.
    if (!engine::Engine::HasCurrent() || environment < 0) return nullptr;
    std::vector<MapObjectLevelLimitation*> all;
    engine::Engine::Current().GetSubsystem<engine::AssetRegistry>().FindAll(all);
    return environment < static_cast<int>(all.size()) ? all[static_cast<size_t>(environment)] : nullptr;
}

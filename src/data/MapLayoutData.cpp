#include "data/MapLayoutData.h"

#include <vector>

#include "engine/core/Engine.h"

LayoutPoint MapLayoutData::Direction(LayoutFacing facing) {
    switch (facing) {
        case LayoutFacing::PlusX: return {1.0f, 0.0f};
        case LayoutFacing::MinusX: return {-1.0f, 0.0f};
        case LayoutFacing::PlusZ: return {0.0f, 1.0f};
        case LayoutFacing::MinusZ: return {0.0f, -1.0f};
    }
    return {0.0f, 1.0f};
}

const MapLayoutData* MapLayoutData::ForEnvironment(int environment) {
    if (!engine::Engine::HasCurrent()) return nullptr;
    std::vector<MapLayoutData*> all;
    engine::Engine::Current().GetSubsystem<engine::AssetRegistry>().FindAll(all);
    for (const MapLayoutData* layout : all)
        if (layout->environment == environment) return layout;
    return nullptr;
}

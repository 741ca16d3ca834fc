/*
 * Turns a prop kind into its name and a facing into a unit vector, and finds a layout by its
 * `environment` field among the registered ones.
 */
#include "data/MapLayoutData.h"

#include <iterator>
#include <vector>

#include "engine/core/Engine.h"

const char* MapLayoutData::PropKindName(LayoutPropKind kind) {
    static constexpr const char* NAMES[] = {"Crate", "Barrel", "Hay", "Tree", "Rock", "Car", "Container"};
    static_assert(std::size(NAMES) == static_cast<size_t>(LayoutPropKind::COUNT));
    const auto i = static_cast<size_t>(kind);
    // The cast to size_t makes a negative kind huge, so one comparison sends it, and COUNT (7), to
    // "?".
    return i < std::size(NAMES) ? NAMES[i] : "?";
}

LayoutPoint MapLayoutData::Direction(LayoutFacing facing) {
    switch (facing) {
        case LayoutFacing::PlusX: return {1.0f, 0.0f};
        case LayoutFacing::MinusX: return {-1.0f, 0.0f};
        case LayoutFacing::PlusZ: return {0.0f, 1.0f};
        case LayoutFacing::MinusZ: return {0.0f, -1.0f};
    }
    // Reached only by a value cast from outside the four enumerators.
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

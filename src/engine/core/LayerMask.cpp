/*
 * Keeps one process-wide table of layer names and turns names into indices and bit masks. Lookups
 * scan the 32 slots in order, and changes go through SetLayerName, which keeps a non-empty name on
 * one layer only.
 */
#include "engine/core/LayerMask.h"

#include <array>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::COUNT>& Names() {
    static std::array<std::string, LayerMask::COUNT> names = [] {
        std::array<std::string, LayerMask::COUNT> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = Names();
    // Unnamed slots are skipped, so an empty query returns -1 and not the first unnamed slot.
    for (int i = 0; i < COUNT; ++i)
        if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= COUNT) return none;
    return Names()[static_cast<size_t>(layer)];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // "Water" and "UI" give 1 << 4 | 1 << 5 = 48; unknown names add no bit.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= COUNT) return false;
    const int existing = NameToLayer(name);
    // Giving a layer the name it already has is allowed.
    if (existing >= 0 && existing != layer) {
        Log::Error("Layer name '" + name + "' is already used by layer " + std::to_string(existing) + ".");
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

}  // namespace engine

#pragma once
// 32 named layers. The engine names 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"; the game names the rest at start-up.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int COUNT = 32;
    uint32_t value = 0;

    bool Contains(int layer) const { return layer >= 0 && layer < COUNT && (value >> layer) & 1u; }

    static int NameToLayer(std::string_view name);  // -1 when no layer has that name
    static const std::string& LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Names a layer; false when the index is out of range or the name is taken by another.
    static bool SetLayerName(int layer, std::string name);
};

}  // namespace engine

#pragma once
// Named sorting layers, drawn in list order ("Default" first). Canvases and sprites sort by
// layer, then by their order inside it. The game names its layers at start-up.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
public:
    // Position in the draw order; an unknown name sorts as "Default" (0).
    static int NameToValue(std::string_view name);
    static bool Exists(std::string_view name);
    // Replaces the list; "Default" is kept first whether named or not.
    static void SetLayers(const std::vector<std::string>& names);
    static const std::vector<std::string>& Layers();
};

}  // namespace engine

/*
 * Holds one list of layer names shared by the whole process; a name's index is its sorting value.
 */
#include "engine/ui/SortingLayer.h"

namespace engine {
namespace {

std::vector<std::string>& List() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}

}  // namespace

int SortingLayer::NameToValue(std::string_view name) {
    const auto& layers = List();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return 0;
}

bool SortingLayer::Exists(std::string_view name) {
    for (const auto& l : List())
        if (l == name) return true;
    return false;
}

void SortingLayer::SetLayers(const std::vector<std::string>& names) {
    auto& layers = List();
    // Starting from "Default" lets Exists drop a repeated one along with other duplicates:
    // {"Back", "Default", "Back"} gives "Default", "Back".
    layers.assign(1, "Default");
    for (const auto& n : names)
        if (!n.empty() && !Exists(n)) layers.push_back(n);
}

const std::vector<std::string>& SortingLayer::Layers() { return List(); }

}  // namespace engine

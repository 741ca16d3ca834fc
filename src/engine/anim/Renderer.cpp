/*
 * Stores material names by slot; writing past the end grows the list, leaving skipped slots
 * default-constructed.
 */
#include "engine/anim/Renderer.h"

namespace engine {

void Renderer::SetMaterial(std::string material) { SetMaterial(0, std::move(material)); }

void Renderer::SetMaterial(size_t slot, std::string material) {
    if (slot >= sharedMaterials.size()) sharedMaterials.resize(slot + 1);
    sharedMaterials[slot] = std::move(material);
}

}  // namespace engine

/*
 * Reads and sets material names by slot, and lists the renderer in the DrawRegistry while it is
 * enabled.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/DrawRegistry.h"

namespace engine {

const std::string& Renderer::Material() const {
    static const std::string NONE;
    return sharedMaterials.empty() ? NONE : sharedMaterials.front();
}

void Renderer::SetMaterial(std::string material) { SetMaterial(0, std::move(material)); }

void Renderer::SetMaterial(size_t slot, std::string material) {
    // Skipped slots get empty names: setting slot 2 on a one-slot list leaves slot 1 empty.
    if (slot >= sharedMaterials.size()) sharedMaterials.resize(slot + 1);
    sharedMaterials[slot] = std::move(material);
}

void Renderer::OnEnable() { DrawRegistry::Add(Engine::Current().GetSubsystem<DrawRegistry>().renderers, this); }

void Renderer::OnDisable() { DrawRegistry::Remove(Engine::Current().GetSubsystem<DrawRegistry>().renderers, this); }

}  // namespace engine

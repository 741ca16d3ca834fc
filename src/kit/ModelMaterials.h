#pragma once
// The flat-colour materials the model kit's renderers name, made once per engine. Each is
// also handed to the render world when there is one (a window draws them); headless the
// renderers just carry the names. A window opened later takes them all with InstallInto.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/Material.h"

namespace engine {
class RenderWorld;
}

class ModelMaterials final : public engine::Subsystem {
public:
    static constexpr uint32_t STEPS = 0;

    // Adds or replaces the material of that name; returns the name.
    std::string Define(const engine::Material& material);
    const engine::Material* Find(const std::string& name) const;
    size_t Count() const { return materials.size(); }
    void InstallInto(engine::RenderWorld& render) const;

    // The running engine's materials.
    static ModelMaterials& Get();

private:
    std::vector<engine::Material> materials;
    std::unordered_map<std::string, size_t> byName;
};

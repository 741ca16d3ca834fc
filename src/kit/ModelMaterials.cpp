/*
 * Stores materials in a vector, with a map from name to index, so lookups go by name and
 * InstallInto replays them in the order they were first defined.
 */
#include "kit/ModelMaterials.h"

#include "engine/core/Engine.h"
#include "engine/display/RenderWorld.h"

ModelMaterials& ModelMaterials::Get() { return engine::Engine::Current().GetSubsystem<ModelMaterials>(); }

std::string ModelMaterials::Define(const engine::Material& material) {
    size_t index = 0;
    if (auto it = byName.find(material.name); it != byName.end()) {
        index = it->second;
        // Overwriting in place keeps the index in byName valid.
        materials[index] = material;
    } else {
        index = materials.size();
        byName.emplace(material.name, index);
        materials.push_back(material);
    }
    if (engine::Engine::HasCurrent())
        if (auto* render = engine::Engine::Current().FindSubsystem<engine::RenderWorld>())
            render->AddMaterial(material);
    return materials[index].name;
}

// The pointer leads into the vector, so a later Define may move or change what it points to; use
// it at once.
const engine::Material* ModelMaterials::Find(const std::string& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : &materials[it->second];
}

void ModelMaterials::InstallInto(engine::RenderWorld& render) const {
    for (const engine::Material& m : materials) render.AddMaterial(m);
}

#pragma once
// What a renderer draws for a model: material names per slot and a per-renderer property
// block that overrides material values without touching the shared materials. Headless it is
// plain state. Switching the component off hides the model.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

enum class RendererKind : uint8_t { Mesh, SkinnedMesh, Sprite };

class Renderer : public Component {
public:
    // What a renderer draws it as, without a type lookup.
    virtual RendererKind Kind() const = 0;

    std::vector<std::string> sharedMaterials{std::string()};
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Slot 0, the common case of single-material models; empty (the default look) when the
    // slot list was emptied.
    const std::string& Material() const;
    void SetMaterial(std::string material);
    void SetMaterial(size_t slot, std::string material);  // grows the slot list as needed

    // Copies, as the block belongs to the renderer: read, change, write back.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block; }
    void SetPropertyBlock(const MaterialPropertyBlock& value) { block = value; }
    const MaterialPropertyBlock& PropertyBlock() const { return block; }
    bool HasPropertyBlock() const { return !block.IsEmpty(); }

    // What the window's renderer last resolved this renderer's names to, so a frame looks
    // nothing up by name; it is checked against the names before each use. Only the render
    // world writes it.
    struct DrawCache {
        uint64_t world = 0;  // serial of the render world that resolved it; 0: never
        int mesh = -1;
        int material = -1;
        std::string meshName;
        std::string materialName;
    };
    DrawCache drawCache;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MaterialPropertyBlock block;
};

// A static model; the mesh is named for the renderer to load.
class MeshRenderer final : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::Mesh; }
    std::string mesh;
};

}  // namespace engine

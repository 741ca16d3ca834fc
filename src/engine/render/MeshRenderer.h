#pragma once
// Draws a built-in mesh with a material at its object's transform. The per-renderer
// values (tint, brightness) are what hit flashes and previews change.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public Component {
public:
    BuiltinMesh mesh = BuiltinMesh::Box;
    int material = 0;
    Color tint = Color::White();
    float brightness = 0.0f;  // lifts the colour: 0 none, 1 twice as bright

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    int32_t slot = -1;
};

}  // namespace engine

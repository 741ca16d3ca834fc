#pragma once
// Surface looks shared by many renderers; renderers name one by index.
#include <string>

#include "engine/core/Color.h"

namespace engine {

struct Material {
    std::string name;
    Color color = Color::White();
    Color emission = Color::Clear();  // added after lighting
    float metallic = 0.0f;            // 1: the golden look
    float opacity = 1.0f;             // below 1: drawn blended, after the opaque pass
};

enum class BuiltinMesh : uint8_t { Box, Cylinder, Capsule, Sphere, Quad, RoundedPlate, Disc, COUNT };

}  // namespace engine

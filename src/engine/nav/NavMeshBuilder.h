#pragma once
// Bakes one Detour tile from boxes with Recast: floors are rasterised by their top faces,
// obstacles cut their footprint out before the surface is eroded by the agent radius.
// Bake-time code: it allocates freely.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavBuildSettings.h"

namespace engine {

struct NavBox {
    glm::vec3 top[4];  // top face corners in world space, in order around the face
    float minY = 0.0f;
    float maxY = 0.0f;
};

struct NavTileData {
    unsigned char* data = nullptr;  // Detour tile, allocated with dtAlloc
    int size = 0;
    int polygons = 0;
};

class NavMeshBuilder {
public:
    // False with `error` set when no surface results.
    static bool Build(const NavBuildSettings& settings, const std::vector<NavBox>& walkables,
                      const std::vector<NavBox>& obstacles, NavTileData& out, std::string& error);
};

}  // namespace engine

#pragma once
// The tiled navigation surface. Floors and fixed walls are rasterised once per 8 m tile into
// cached layers (walls cut before the agent radius erodes them); a carved obstacle (a barrier,
// a room's gate, a pad's fence) is a box widened by the agent radius that the cache cuts into
// the few tiles it touches, so adding or removing one rebuilds those tiles alone. A change of
// the fixed geometry rebuilds the layers of the tiles it touches.
// Bake-time code: it allocates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavBuildSettings.h"
#include <glm/glm.hpp>

class dtNavMesh;

namespace engine {

struct NavBox {
    glm::vec3 top[4];  // top face corners in world space, in order around the face
    float minY = 0.0f;
    float maxY = 0.0f;

    bool operator==(const NavBox&) const = default;
};

class NavTileCache {
public:
    static constexpr float TILE_METRES = 8.0f;

    NavTileCache();
    ~NavTileCache();
    NavTileCache(const NavTileCache&) = delete;
    NavTileCache& operator=(const NavTileCache&) = delete;

    // A new mesh from these boxes and no carves (Mesh() changes: queries and crowds follow it).
    // False with `error` set when no surface results; the mesh is then empty.
    bool Bake(const NavBuildSettings& settings, const std::vector<NavBox>& floors, const std::vector<NavBox>& walls,
              std::string& error);
    // Rebuilds the tiles under `changed` (fixed boxes added, removed or moved) from the floors and
    // walls of now. False when a full bake is needed: the cache is full or a floor leaves the
    // baked height range.
    bool RebuildLayers(const std::vector<NavBox>& changed, const std::vector<NavBox>& floors,
                       const std::vector<NavBox>& walls, std::string& error);
    // A carved obstacle's id; 0 when the cache holds no more or the box reaches more tiles than
    // one obstacle may (bake it into the walls then). Its tiles change at Flush.
    uint32_t AddCarve(const NavBox& box);
    void RemoveCarve(uint32_t id);
    // Rebuilds every tile the carves added or removed since touch.
    void Flush();

    // Drops the mesh and every carve.
    void Clear();

    dtNavMesh* Mesh() const;
    bool HasSurface() const;
    int PolygonCount() const;
    int TileCount() const;
    // Whether a floor lies in the height range of the bake (else only a new bake takes it).
    bool FitsHeight(const NavBox& floor) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine

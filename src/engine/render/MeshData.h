#pragma once
// Meshes made in code: indexed, each corner shared by the faces that meet there. Shading is
// flat all the same: the mesh shader takes a face's normal from the surface itself, so a
// vertex needs no normal and a sphere costs a vertex per grid point rather than three per
// triangle. Shapes are built from a few makers (a box, a lathe, an extruded or flat outline);
// new low-poly parts are best made from them too.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // Unit shapes centred on the origin, sized 1 along each axis unless noted.
    static MeshData Box();
    static MeshData Cylinder(int segments = 16);                                 // radius 0.5, height 1, along y
    static MeshData Capsule(int segments = 12, int rings = 3);                   // radius 0.5, total height 2, along y
    static MeshData Sphere(int segments = 16, int rings = 8);                    // radius 0.5
    static MeshData Quad();                                                      // 1 x 1 in x-z, facing up
    static MeshData Disc(int segments = 16);                                     // radius 0.5 in x-z, facing up
    static MeshData RoundedPlate(float radius = 0.15f, int cornerSegments = 4);  // 1 x 0.1 x 1 plate

    // A profile of (radius, y) points from bottom to top turned about y; a radius of 0 is a pole.
    static MeshData Lathe(const std::vector<glm::vec2>& profile, int segments);
    // A convex outline in x-z (counter-clockwise from +x towards +z) pulled from y0 up to y1, capped.
    static MeshData Extrusion(const std::vector<glm::vec2>& outline, float y0, float y1);
    // A convex outline in x-z as a flat face at height y, facing up.
    static MeshData Polygon(const std::vector<glm::vec2>& outline, float y = 0.0f);

    uint32_t AddVertex(const glm::vec3& position);
    // Corners counter-clockwise seen from the side the face shows.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    size_t TriangleCount() const { return indices.size() / 3; }

private:
    // Fan over the outline vertices starting at `first`; `up` picks the face's side.
    void AddFan(uint32_t first, uint32_t count, bool up);
};

}  // namespace engine

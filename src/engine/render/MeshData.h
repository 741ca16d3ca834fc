#pragma once
// Meshes made in code. Every face has its own vertices so shading stays flat.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // Unit shapes centred on the origin, sized 1 along each axis unless noted.
    static MeshData Box();
    static MeshData Cylinder(int segments = 16);                                 // radius 0.5, height 1, along y
    static MeshData Capsule(int segments = 12, int rings = 4);                   // radius 0.5, total height 2, along y
    static MeshData Sphere(int segments = 16, int rings = 8);                    // radius 0.5
    static MeshData Quad();                                                      // 1 x 1 in x-z, facing up
    static MeshData RoundedPlate(float radius = 0.15f, int cornerSegments = 4);  // 1 x 0.1 x 1 plate

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
};

}  // namespace engine

#pragma once
// A mesh's faces for lighting on the CPU with flat colours: coplanar triangles that all share a
// corner make one face, whose colour that corner carries. Each face gets a corner no other
// face has (a copy of one when there are not enough), and its triangles are turned so that
// corner comes last, where GL takes a flat value from. Winding is kept, so a face's normal from
// its first triangle says which way it looks.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshData.h"

namespace engine {

struct FlatFaces {
    std::vector<glm::vec3> corners;     // the mesh's, then any copies
    std::vector<uint32_t> indices;      // grouped by face
    std::vector<uint32_t> faceStart;    // per face and one past the last: its first index
    std::vector<uint32_t> faceCorner;   // per face: the corner carrying its colour
    std::vector<glm::uvec3> facePlane;  // per face: its first triangle

    static FlatFaces Of(const MeshData& mesh);
    size_t FaceCount() const { return faceCorner.size(); }
};

}  // namespace engine

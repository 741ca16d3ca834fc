// Faces for CPU lighting: every triangle kept with its winding, each face planar and lit
// through a corner of its own that comes last in each of its triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/FlatFaces.h"

using engine::FlatFaces;
using engine::MeshData;

namespace {

struct Shape {
    std::string name;
    std::function<MeshData()> make;
    // Counts planar faces, not triangles: the two triangles of a quad make one face.
    size_t faces;
};

// A triangle as its corners' positions, turned so the smallest comes first (winding kept).
using Corners = std::array<std::array<float, 3>, 3>;
Corners Canonical(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    Corners t{{{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}}};
    const auto smallest = std::min_element(t.begin(), t.end()) - t.begin();
    // Rotating instead of sorting keeps the cyclic order: B,C,A becomes A,B,C, while the reversed
    // A,C,B stays different, so a flipped triangle is noticed.
    std::rotate(t.begin(), t.begin() + smallest, t.end());
    return t;
}

// Reads three indices from tri on. A triangle without area gives no usable direction, and the
// comparison with it then fails.
glm::vec3 Normal(const std::vector<glm::vec3>& p, const uint32_t* tri) {
    return glm::normalize(glm::cross(p[tri[1]] - p[tri[0]], p[tri[2]] - p[tri[0]]));
}

TEST(FlatFacesTest, EveryShapeKeepsItsTrianglesAndLightsEachFaceThroughACornerOfItsOwn) {
    // The counts follow from the shapes: Cylinder(16) has 16 sides and 2 caps, so 18. Sphere(16,
    // 8) has 8 bands, of which the two at the poles are 16 triangles each and the other 6 are 16
    // quads each, so 128.
    const std::vector<Shape> shapes = {
        {"box", [] { return MeshData::Box(); }, 6},
        {"quad", [] { return MeshData::Quad(); }, 1},
        {"disc", [] { return MeshData::Disc(16); }, 1},
        {"cylinder", [] { return MeshData::Cylinder(16); }, 18},
        {"coarse cylinder", [] { return MeshData::Cylinder(8); }, 10},
        {"rounded plate", [] { return MeshData::RoundedPlate(0.15f, 4); }, 2 + 20},
        // Fewer corners than faces: some are copied.
        {"sphere", [] { return MeshData::Sphere(16, 8); }, 2 * 16 + 6 * 16},
        {"coarse sphere", [] { return MeshData::Sphere(8, 5); }, 2 * 8 + 3 * 8},
        {"capsule", [] { return MeshData::Capsule(12, 3); }, 2 * 12 + 5 * 12},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const MeshData mesh = shape.make();
        const FlatFaces faces = FlatFaces::Of(mesh);
        ASSERT_EQ(faces.FaceCount(), shape.faces);
        // The extra last entry is the end of the last face, which lets the loop below read
        // faceStart[f + 1] for every face.
        ASSERT_EQ(faces.faceStart.size(), faces.FaceCount() + 1);
        EXPECT_EQ(faces.indices.size(), mesh.indices.size());
        EXPECT_EQ(std::set<uint32_t>(faces.faceCorner.begin(), faces.faceCorner.end()).size(), faces.FaceCount())
            << "two faces share the corner that carries their colour";
        for (size_t f = 0; f < faces.FaceCount(); ++f) {
            // The face's first triangle sets the direction that its other triangles are measured
            // against.
            const glm::vec3 n = Normal(faces.corners, &faces.indices[faces.faceStart[f]]);
            for (uint32_t k = faces.faceStart[f]; k < faces.faceStart[f + 1]; k += 3) {
                EXPECT_EQ(faces.indices[k + 2], faces.faceCorner[f]) << "face " << f;
                // A cosine of 0.9999 allows a tilt of about 0.8 degrees, room for rounding but not
                // for a neighbouring face.
                EXPECT_GT(glm::dot(Normal(faces.corners, &faces.indices[k]), n), 0.9999f) << "face " << f;
            }
            const glm::uvec3 plane = faces.facePlane[f];
            EXPECT_EQ(plane.x, faces.indices[faces.faceStart[f]]);
            EXPECT_EQ(plane.z, faces.faceCorner[f]);
        }
        // Positions are compared, not indices, because corners may be copied and renumbered and
        // triangles reordered. The match is exact, so positions must be carried over unchanged,
        // and a multiset also notices a triangle that appears twice.
        std::multiset<Corners> before, after;
        for (size_t k = 0; k < mesh.indices.size(); k += 3) {
            const auto& v = mesh.vertices;
            before.insert(Canonical(v[mesh.indices[k]].position, v[mesh.indices[k + 1]].position,
                                    v[mesh.indices[k + 2]].position));
            const auto& c = faces.corners;
            after.insert(Canonical(c[faces.indices[k]], c[faces.indices[k + 1]], c[faces.indices[k + 2]]));
        }
        EXPECT_EQ(before, after) << "a triangle was lost, moved or turned over";
    }
}

}  // namespace

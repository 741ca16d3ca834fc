/*
 * Groups a mesh's triangles into flat faces and gives each face a corner of its own to carry its
 * colour. It first joins coplanar triangles that keep a common corner, then matches faces to
 * corners, and last writes the indices face by face. The matching needs the finished groups, and
 * the turning of triangles needs the final matching, so the three passes must stay in this order.
 */
#include "engine/render/FlatFaces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

FlatFaces FlatFaces::Of(const MeshData& data) {
    FlatFaces out;
    for (const MeshVertex& v : data.vertices) out.corners.push_back(v.position);
    const size_t triangles = data.indices.size() / 3;
    struct Face {
        glm::vec3 normal;
        float offset;
        std::vector<uint32_t> shared;  // corners every triangle of the face has
        std::vector<size_t> triangles;
    };
    std::vector<Face> faces;
    constexpr float EPS = 1e-4f;
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t* tri = &data.indices[3 * t];
        const glm::vec3 a = out.corners[tri[0]], b = out.corners[tri[1]], c = out.corners[tri[2]];
        const glm::vec3 cross = glm::cross(b - a, c - a);
        const float len = glm::length(cross);
        // A triangle with next to no area has no usable normal; the fixed up vector avoids
        // dividing by zero.
        const glm::vec3 n = len > 1e-12f ? cross / len : glm::vec3(0, 1, 0);
        const float d = glm::dot(n, a);
        bool joined = false;
        // Joins the first face on the same plane whose shared corners still overlap this triangle.
        // Triangles (0,2,1) and (0,3,2) narrow the shared list from {0,2,1} to {0,2}. A join that
        // would empty the list is skipped, so shared always has an entry.
        for (Face& f : faces) {
            if (glm::dot(f.normal, n) < 1.0f - EPS || std::abs(f.offset - d) > EPS) continue;
            std::vector<uint32_t> keep;
            for (const uint32_t v : f.shared)
                if (v == tri[0] || v == tri[1] || v == tri[2]) keep.push_back(v);
            if (keep.empty()) continue;
            f.shared = std::move(keep);
            f.triangles.push_back(t);
            joined = true;
            break;
        }
        if (!joined) faces.push_back({n, d, {tri[0], tri[1], tri[2]}, {t}});
    }
    // Match faces to corners of their own (augmenting paths), copying a corner where none is left.
    std::vector<int> owner(out.corners.size(), -1);
    std::vector<uint32_t> chosen(faces.size(), UINT32_MAX);
    std::vector<char> seen;
    // Takes a free corner, or asks the face owning it to move to another of its shared corners.
    // seen keeps one search from trying a corner twice, which also ends the recursion. The lambda
    // is passed to itself because it cannot name itself.
    auto assign = [&](auto&& self, size_t f) -> bool {
        for (const uint32_t v : faces[f].shared) {
            if (seen[v]) continue;
            seen[v] = 1;
            if (owner[v] < 0 || self(self, static_cast<size_t>(owner[v]))) {
                owner[v] = static_cast<int>(f);
                chosen[f] = v;
                return true;
            }
        }
        return false;
    };
    out.indices = data.indices;
    for (size_t f = 0; f < faces.size(); ++f) {
        seen.assign(out.corners.size(), 0);
        if (assign(assign, f)) continue;
        // Only this face's triangles switch to the copy; the others keep the old corner. owner
        // grows along with corners so both stay indexed alike.
        const uint32_t from = faces[f].shared[0], copy = static_cast<uint32_t>(out.corners.size());
        out.corners.push_back(out.corners[from]);
        owner.push_back(static_cast<int>(f));
        chosen[f] = copy;
        for (const size_t t : faces[f].triangles)
            std::replace(out.indices.begin() + static_cast<std::ptrdiff_t>(3 * t),
                         out.indices.begin() + static_cast<std::ptrdiff_t>(3 * t + 3), from, copy);
    }
    std::vector<uint32_t> grouped;
    grouped.reserve(out.indices.size());
    for (size_t f = 0; f < faces.size(); ++f) {
        out.faceStart.push_back(static_cast<uint32_t>(grouped.size()));
        for (const size_t t : faces[f].triangles) {
            // Rotating keeps the winding. The loop ends because the chosen corner, or its copy, is
            // in every triangle of the face.
            uint32_t* tri = &out.indices[3 * t];
            while (tri[2] != chosen[f]) std::rotate(tri, tri + 1, tri + 3);
            grouped.insert(grouped.end(), tri, tri + 3);
        }
        const uint32_t* first = &grouped[out.faceStart.back()];
        out.faceCorner.push_back(chosen[f]);
        out.facePlane.push_back({first[0], first[1], first[2]});
    }
    // The closing entry lets face f's range be read as faceStart[f] to faceStart[f + 1], the last
    // face included.
    out.faceStart.push_back(static_cast<uint32_t>(grouped.size()));
    out.indices = std::move(grouped);
    return out;
}

}  // namespace engine

// The mesh kit's shapes: closed, wound outward, corners shared.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/render/MeshData.h"

using engine::MeshData;

namespace {

constexpr float PI = 3.14159265358979f;

struct Solid {
    std::string name;
    std::function<MeshData()> make;
    float volume;     // of the polygonal shape
    size_t vertices;  // every corner once
};

// Each edge a->b of a closed surface wound one way is met once, and b->a once by its neighbour.
bool ClosedAndConsistent(const MeshData& m, std::string& why) {
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        for (int e = 0; e < 3; ++e) ++edges[{m.indices[t + e], m.indices[t + (e + 1) % 3]}];
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) {
            why = "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " met " +
                  std::to_string(count) + " times, its reverse " +
                  std::to_string(back == edges.end() ? 0 : back->second);
            return false;
        }
    }
    return true;
}

template <typename F>
void ForEachTriangle(const MeshData& m, F&& f) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        f(m.vertices[m.indices[t]].position, m.vertices[m.indices[t + 1]].position,
          m.vertices[m.indices[t + 2]].position);
}

float SignedVolume(const MeshData& m) {
    float v = 0.0f;
    ForEachTriangle(m, [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        v += glm::dot(a, glm::cross(b, c)) / 6.0f;
    });
    return v;
}

// Every face of a convex shape around the origin faces away from it (none inward, none lost).
int InwardFaces(const MeshData& m) {
    int inward = 0;
    ForEachTriangle(m, [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, n) < 1e-14f) return;  // a sliver at a pole has no side
        inward += glm::dot(n, (a + b + c) / 3.0f) <= 0.0f ? 1 : 0;
    });
    return inward;
}

// Area of a regular n-gon of radius 0.5.
float Ngon(int n) { return 0.125f * static_cast<float>(n) * std::sin(2 * PI / static_cast<float>(n)); }

}  // namespace

TEST(MeshDataTest, SolidsAreClosedWoundOutwardAndShareTheirCorners) {
    const Solid solids[] = {
        {"box", [] { return MeshData::Box(); }, 1.0f, 8},
        {"cylinder 16", [] { return MeshData::Cylinder(16); }, Ngon(16), 32},
        {"cylinder 3", [] { return MeshData::Cylinder(3); }, Ngon(3), 6},
        // Poles plus a ring per inner latitude.
        {"sphere 16x8", [] { return MeshData::Sphere(16, 8); }, 0.0f, 2 + 16 * 7},
        {"sphere 4x2", [] { return MeshData::Sphere(4, 2); }, 0.0f, 2 + 4},
        // Two equators and the inner rings of both caps.
        {"capsule 12x3", [] { return MeshData::Capsule(12, 3); }, 0.0f, 2 + 12 * 6},
        {"rounded plate", [] { return MeshData::RoundedPlate(0.15f, 4); }, 0.0f, 2 * 20},
    };
    for (const Solid& s : solids) {
        SCOPED_TRACE(s.name);
        const MeshData m = s.make();
        EXPECT_EQ(m.vertices.size(), s.vertices);
        std::string why;
        EXPECT_TRUE(ClosedAndConsistent(m, why)) << why;
        EXPECT_EQ(InwardFaces(m), 0);
        const float v = SignedVolume(m);
        EXPECT_GT(v, 0.0f) << "wound counter-clockwise seen from outside";
        if (s.volume > 0.0f) {
            EXPECT_NEAR(v, s.volume, 1e-4f);
        }
    }
    // Polygonal round shapes hold a little less than the true ones, never more.
    const float sphere = SignedVolume(MeshData::Sphere(16, 8)), capsule = SignedVolume(MeshData::Capsule(12, 3));
    EXPECT_LT(sphere, PI / 6.0f);
    EXPECT_GT(sphere, 0.9f * PI / 6.0f);
    EXPECT_LT(capsule, PI / 4.0f + PI / 6.0f);
    EXPECT_GT(capsule, 0.9f * (PI / 4.0f + PI / 6.0f));
}

TEST(MeshDataTest, FlatShapesFaceUpAndCoverTheirOutline) {
    const std::pair<const char*, MeshData> flats[] = {{"quad", MeshData::Quad()}, {"disc", MeshData::Disc(16)}};
    const float areas[] = {1.0f, Ngon(16)};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(flats[i].first);
        const MeshData& m = flats[i].second;
        float area = 0.0f;
        int down = 0;
        ForEachTriangle(m, [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
            const glm::vec3 n = glm::cross(b - a, c - a);
            down += n.y > 0.0f ? 0 : 1;
            area += 0.5f * glm::length(n);
            EXPECT_EQ(a.y, 0.0f);
        });
        EXPECT_EQ(down, 0) << "faces turned down";
        EXPECT_NEAR(area, areas[i], 1e-5f);
    }
}

TEST(MeshDataTest, ALatheMakesPolesOfZeroRadiiAndSkipsSpansBetweenThem) {
    // A cone on a disc, then a needle of two poles on top: the needle adds no faces.
    const MeshData cone = MeshData::Lathe({{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}, {0.0f, 2.0f}}, 8);
    EXPECT_EQ(cone.vertices.size(), 1u + 8u + 1u + 1u);
    EXPECT_EQ(cone.TriangleCount(), 16u);
    std::string why;
    EXPECT_TRUE(ClosedAndConsistent(cone, why)) << why;
    EXPECT_NEAR(SignedVolume(cone), Ngon(8) / 3.0f, 1e-5f);
}

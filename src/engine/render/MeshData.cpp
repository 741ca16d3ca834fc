/*
 * Builds indexed meshes from outlines and profiles. Box, cylinder and rounded plate go through
 * Extrusion, disc and quad through Polygon, sphere and capsule through Lathe. These makers add the
 * vertices first and then refer to them by computed index, so the order in which vertices are
 * added fixes the triangle arithmetic.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr float POLE = 1e-6f;  // a profile radius this small is a single point

// Goes from +x towards +z, the direction the makers expect. Fewer than 3 segments are raised to 3,
// and the first point is not repeated at the end: 4 segments give 0, 90, 180 and 270 degrees.
std::vector<glm::vec2> RegularOutline(int segments, float radius) {
    std::vector<glm::vec2> outline;
    const int n = std::max(3, segments);
    outline.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(n);
        outline.push_back(radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return outline;
}

}  // namespace

uint32_t MeshData::AddVertex(const glm::vec3& position) {
    vertices.push_back({position});
    return static_cast<uint32_t>(vertices.size() - 1);
}

// Four vertices from 0 give (0,2,1) and (0,3,2) when up. The order is reversed for up because an
// outline turning from +x to +z looks clockwise from above. Writing i + 1 < count, not i < count -
// 1, keeps a count of 0 from wrapping around.
void MeshData::AddFan(uint32_t first, uint32_t count, bool up) {
    for (uint32_t i = 1; i + 1 < count; ++i) {
        if (up) AddTriangle(first, first + i + 1, first + i);
        else AddTriangle(first, first + i, first + i + 1);
    }
}

MeshData MeshData::Polygon(const std::vector<glm::vec2>& outline, float y) {
    MeshData m;
    for (const glm::vec2& p : outline) m.AddVertex({p.x, y, p.y});
    m.AddFan(0, static_cast<uint32_t>(outline.size()), true);
    return m;
}

// The bottom ring is 0 to n - 1 and the top ring n to 2n - 1, so n + i sits right above i. A box
// has 8 vertices and 12 triangles: 2 for each cap and 8 around the sides.
MeshData MeshData::Extrusion(const std::vector<glm::vec2>& outline, float y0, float y1) {
    MeshData m;
    const auto n = static_cast<uint32_t>(outline.size());
    for (const glm::vec2& p : outline) m.AddVertex({p.x, y0, p.y});
    for (const glm::vec2& p : outline) m.AddVertex({p.x, y1, p.y});
    m.AddFan(0, n, false);
    m.AddFan(n, n, true);
    for (uint32_t i = 0; i < n; ++i) {
        // Wraps the last side back to the first corner.
        const uint32_t j = (i + 1) % n;
        m.AddTriangle(i, n + i, n + j);
        m.AddTriangle(i, n + j, j);
    }
    return m;
}

// Joins each pair of neighbouring profile points by a band of triangles. Sphere(16, 8) has 9
// points: 7 rings of 16 and 2 poles make 114 vertices, and 6 full bands of 32 plus 2 pole bands of
// 16 make 224 triangles. No caps are added, so a profile that does not end in poles stays open.
MeshData MeshData::Lathe(const std::vector<glm::vec2>& profile, int segments) {
    MeshData m;
    const auto n = static_cast<uint32_t>(std::max(3, segments));
    // First vertex of each profile point's ring (one vertex for a pole).
    std::vector<uint32_t> ring;
    ring.reserve(profile.size());
    for (const glm::vec2& p : profile) {
        ring.push_back(static_cast<uint32_t>(m.vertices.size()));
        if (p.x <= POLE) {
            m.AddVertex({0.0f, p.y, 0.0f});
            continue;
        }
        for (uint32_t i = 0; i < n; ++i) {
            const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(n);
            m.AddVertex({p.x * std::cos(a), p.y, p.x * std::sin(a)});
        }
    }
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        const bool lowPole = profile[k].x <= POLE, highPole = profile[k + 1].x <= POLE;
        // Two poles in a row span no surface.
        if (lowPole && highPole) continue;
        const uint32_t lo = ring[k], hi = ring[k + 1];
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t j = (i + 1) % n;
            // At a pole one edge of the quad shrinks to a point, so one triangle per segment is
            // enough.
            if (lowPole) {
                m.AddTriangle(lo, hi + i, hi + j);
            } else if (highPole) {
                m.AddTriangle(lo + i, hi, lo + j);
            } else {
                m.AddTriangle(lo + i, hi + i, lo + j);
                m.AddTriangle(lo + j, hi + i, hi + j);
            }
        }
    }
    return m;
}

MeshData MeshData::Box() {
    return Extrusion({{0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}}, -0.5f, 0.5f);
}

MeshData MeshData::Cylinder(int segments) { return Extrusion(RegularOutline(segments, 0.5f), -0.5f, 0.5f); }

MeshData MeshData::Disc(int segments) { return Polygon(RegularOutline(segments, 0.5f)); }

MeshData MeshData::Quad() { return Polygon({{0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}}); }

MeshData MeshData::Sphere(int segments, int rings) {
    std::vector<glm::vec2> profile;
    // With a single ring both profile points would be poles and Lathe would make no triangles.
    const int r = std::max(2, rings);
    for (int k = 0; k <= r; ++k) {
        const float lat = -PI / 2 + PI * static_cast<float>(k) / static_cast<float>(r);
        // The end radii are set to zero outright, so being a pole does not hang on how cos rounds.
        profile.push_back({k == 0 || k == r ? 0.0f : 0.5f * std::cos(lat), 0.5f * std::sin(lat)});
    }
    return Lathe(profile, segments);
}

MeshData MeshData::Capsule(int segments, int rings) {
    // Two hemispheres around y = -0.5 and y = 0.5, joined at their equators.
    std::vector<glm::vec2> profile;
    // One ring is enough here, as each half still ends in an equator point of radius 0.5.
    const int r = std::max(1, rings);
    for (int k = 0; k <= r; ++k) {
        const float lat = -PI / 2 + PI / 2 * static_cast<float>(k) / static_cast<float>(r);
        profile.push_back({k == 0 ? 0.0f : 0.5f * std::cos(lat), -0.5f + 0.5f * std::sin(lat)});
    }
    // The lower half ended at its equator and this one starts at its own, so the band between the
    // two becomes the straight side.
    for (int k = 0; k <= r; ++k) {
        const float lat = PI / 2 * static_cast<float>(k) / static_cast<float>(r);
        profile.push_back({k == r ? 0.0f : 0.5f * std::cos(lat), 0.5f + 0.5f * std::sin(lat)});
    }
    return Lathe(profile, segments);
}

MeshData MeshData::RoundedPlate(float radius, int cornerSegments) {
    // Outline of a rounded square, extruded 0.1 high.
    std::vector<glm::vec2> outline;
    // The centres go round by quarter turns, so corner c's arc starts at c times 90 degrees and
    // the outline keeps one direction. A radius from 0 to 0.5 keeps them from crossing over.
    const glm::vec2 centres[4] = {{0.5f - radius, 0.5f - radius},
                                  {-0.5f + radius, 0.5f - radius},
                                  {-0.5f + radius, -0.5f + radius},
                                  {0.5f - radius, -0.5f + radius}};
    const int s = std::max(1, cornerSegments);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= s; ++i) {
            // Both ends of the arc are included, giving s + 1 points per corner: 20 with the
            // default 4 segments. The straight edges arise between one arc's end and the next
            // one's start.
            const float a = PI / 2 * static_cast<float>(c) + PI / 2 * static_cast<float>(i) / static_cast<float>(s);
            outline.push_back(centres[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    return Extrusion(outline, -0.05f, 0.05f);
}

}  // namespace engine

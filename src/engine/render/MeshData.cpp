#include "engine/render/MeshData.h"

#include <cmath>

namespace engine {
namespace {
constexpr float PI = 3.14159265358979f;
}

void MeshData::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({a, n});
    vertices.push_back({b, n});
    vertices.push_back({c, n});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

MeshData MeshData::Box() {
    MeshData m;
    const glm::vec3 p[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                            {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    // Counter-clockwise seen from outside.
    const int faces[6][4] = {{4, 5, 6, 7}, {1, 0, 3, 2}, {5, 1, 2, 6}, {0, 4, 7, 3}, {7, 6, 2, 3}, {0, 1, 5, 4}};
    for (const auto& f : faces) {
        m.AddTriangle(p[f[0]], p[f[1]], p[f[2]]);
        m.AddTriangle(p[f[0]], p[f[2]], p[f[3]]);
    }
    return m;
}

MeshData MeshData::Cylinder(int segments) {
    MeshData m;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * PI * i / segments, a1 = 2 * PI * (i + 1) / segments;
        const glm::vec3 b0(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)),
            b1(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1));
        const glm::vec3 t0 = b0 + glm::vec3(0, 1, 0), t1 = b1 + glm::vec3(0, 1, 0);
        m.AddTriangle(b0, t1, b1);
        m.AddTriangle(b0, t0, t1);
        m.AddTriangle({0, 0.5f, 0}, t1, t0);
        m.AddTriangle({0, -0.5f, 0}, b0, b1);
    }
    return m;
}

namespace {

// Point on a sphere of radius r around c; lat from -PI/2 (bottom) to PI/2.
glm::vec3 SpherePoint(const glm::vec3& c, float r, float lat, float lon) {
    return c + r * glm::vec3(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
}

void AddBand(MeshData& m, const glm::vec3& c, float r, float lat0, float lat1, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float l0 = 2 * PI * i / segments, l1 = 2 * PI * (i + 1) / segments;
        const glm::vec3 a = SpherePoint(c, r, lat0, l0), b = SpherePoint(c, r, lat0, l1);
        const glm::vec3 d = SpherePoint(c, r, lat1, l0), e = SpherePoint(c, r, lat1, l1);
        if (std::cos(lat0) > 1e-4f) m.AddTriangle(a, d, b);
        if (std::cos(lat1) > 1e-4f) m.AddTriangle(b, d, e);
    }
}

}  // namespace

MeshData MeshData::Sphere(int segments, int rings) {
    MeshData m;
    for (int r = 0; r < rings; ++r) {
        const float lat0 = -PI / 2 + PI * r / rings, lat1 = -PI / 2 + PI * (r + 1) / rings;
        AddBand(m, {0, 0, 0}, 0.5f, lat0, lat1, segments);
    }
    return m;
}

MeshData MeshData::Capsule(int segments, int rings) {
    MeshData m;
    for (int r = 0; r < rings; ++r) {
        const float lat0 = -PI / 2 + (PI / 2) * r / rings, lat1 = -PI / 2 + (PI / 2) * (r + 1) / rings;
        AddBand(m, {0, -0.5f, 0}, 0.5f, lat0, lat1, segments);
        AddBand(m, {0, 0.5f, 0}, 0.5f, -lat1, -lat0, segments);
    }
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * PI * i / segments, a1 = 2 * PI * (i + 1) / segments;
        const glm::vec3 b0(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)),
            b1(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1));
        m.AddTriangle(b0, b1 + glm::vec3(0, 1, 0), b1);
        m.AddTriangle(b0, b0 + glm::vec3(0, 1, 0), b1 + glm::vec3(0, 1, 0));
    }
    return m;
}

MeshData MeshData::Quad() {
    MeshData m;
    m.AddTriangle({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f});
    m.AddTriangle({-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
    return m;
}

MeshData MeshData::RoundedPlate(float radius, int cornerSegments) {
    // Outline of a rounded square, extruded 0.1 high.
    std::vector<glm::vec2> outline;
    const glm::vec2 centres[4] = {{0.5f - radius, 0.5f - radius},
                                  {-0.5f + radius, 0.5f - radius},
                                  {-0.5f + radius, -0.5f + radius},
                                  {0.5f - radius, -0.5f + radius}};
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= cornerSegments; ++s) {
            const float a = PI / 2 * c + PI / 2 * s / cornerSegments;
            outline.push_back(centres[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    MeshData m;
    const float top = 0.05f, bottom = -0.05f;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        m.AddTriangle({0, top, 0}, {b.x, top, b.y}, {a.x, top, a.y});
        m.AddTriangle({0, bottom, 0}, {a.x, bottom, a.y}, {b.x, bottom, b.y});
        m.AddTriangle({a.x, bottom, a.y}, {a.x, top, a.y}, {b.x, top, b.y});
        m.AddTriangle({a.x, bottom, a.y}, {b.x, top, b.y}, {b.x, bottom, b.y});
    }
    return m;
}

}  // namespace engine

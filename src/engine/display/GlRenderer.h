#pragma once
// OpenGL 3.3 drawing. The caller groups instances per mesh and material: one draw call
// each. Small matte meshes are placed and lit on the CPU (faces turned away left out), the
// rest instanced and lit per pixel. The interface is drawn last, in order, one call per run
// of quads of one kind. Per-frame buffers are kept and reused, so a steady frame allocates
// nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/MeshData.h"

namespace engine {

struct DrawInstance {
    glm::mat4 model;
    glm::vec4 color;     // rgb, a = opacity
    glm::vec4 emission;  // rgb added after lighting, w = metallic (0 matte, 1 golden)
};

// How a batch of instances is drawn: blended ones without depth writes, double-sided ones
// without culling, metallic ones with the golden look (emission.w says how much).
struct DrawStyle {
    bool transparent = false;
    bool doubleSided = false;
    bool metallic = false;
};

// Shapes the interface shader draws in place of a bitmap.
enum class IconShape : uint8_t { None, Disc, Gem, Lock, Star, Arrow, Play, Gear, VideoMark, Cross, Gun, Person };

// One rectangle of the interface, in window pixels (origin top-left).
struct UiQuad {
    enum class Kind : uint8_t { Shape, Glyph, Icon };
    glm::vec2 min{0}, max{0};
    glm::vec2 uvMin{0}, uvMax{0};  // glyphs: atlas coordinates
    Color color;
    float cornerRadius = 0.0f;  // pixels
    float fillAmount = 1.0f;
    uint8_t fillMethod = 0;     // 0 none, 1 horizontal, 2 vertical, 3 radial
    uint8_t fillOrigin = 0;     // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
                                // radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;  // radial only
    IconShape icon = IconShape::None;
    Kind kind = Kind::Shape;
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int uiQuads = 0;
    int triangles = 0;     // sent to GL by the small meshes' lists (faces turned away left out)
    float placeMs = 0.0f;  // placing and lighting small meshes on the CPU
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL 3.3 core context. False (with an error logged) when shaders fail.
    bool Init();
    int AddMesh(const MeshData& mesh);

    void BeginFrame(int width, int height, const Color& clear);
    void SetCamera(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& cameraPosition);
    void SetLight(const glm::vec3& direction, const Color& light, const Color& ambient);
    void DrawInstances(int mesh, const DrawInstance* instances, size_t count, const DrawStyle& style);
    // Queued and drawn in order by FlushUi.
    // A quad with nothing to show (alpha 0: a hit area) is left out.
    void AddUiQuad(const UiQuad& quad) {
        if (quad.color.a > 0.0f) ui.push_back(quad);
    }
    void SetUiAtlas(uint32_t texture) { uiAtlas = texture; }
    void FlushUi();
    void EndFrame();

    // Reads the back buffer: RGBA, top row first.
    void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;
    // The renderer owns the texture: it is freed with the renderer.
    uint32_t CreateAlphaTexture(int width, int height, const uint8_t* pixels);
    const RenderStats& Stats() const { return stats; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::vector<UiQuad> ui;
    uint32_t uiAtlas = 0;
    RenderStats stats;
};

}  // namespace engine

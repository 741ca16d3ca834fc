/*
 * Draws the registered mesh renderers once per Render phase and holds the materials they refer to
 * by index. Attach creates the GL side for a window; until then, and after Detach, OnPhase returns
 * early, while materials and renderers can still be added. Draw picks the camera, sorts the
 * renderers into one instance list per mesh and material pair, then issues opaque lists, blended
 * lists and the overlay in that order. Capture reads back at the pixel size Draw stored.
 */
#include "engine/render/RenderWorld.h"

#include <chrono>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"

namespace engine {

// Index 0 must exist before anything draws, because GetMaterial and Draw fall back to it for bad
// indices.
RenderWorld::RenderWorld() {
    Material white;
    white.name = "Default";
    materials.push_back(white);
}

RenderWorld::~RenderWorld() { Detach(); }

// Indices stay valid, as nothing removes materials, but the push may reallocate and invalidate
// references from GetMaterial.
int RenderWorld::AddMaterial(Material material) {
    materials.push_back(std::move(material));
    return static_cast<int>(materials.size()) - 1;
}

int RenderWorld::FindMaterial(const std::string& name) const {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) return static_cast<int>(i);
    return -1;
}

const Material& RenderWorld::GetMaterial(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= materials.size()) return materials[0];
    return materials[static_cast<size_t>(index)];
}

void RenderWorld::Register(MeshRenderer& r) {
    // A slot of 0 or more means already listed; a second entry would draw the object twice.
    if (r.slot >= 0) return;
    r.slot = static_cast<int32_t>(renderers.size());
    renderers.push_back(&r);
}

void RenderWorld::Unregister(MeshRenderer& r) {
    if (r.slot < 0) return;
    // Swap-remove: draw order inside a batch does not matter.
    MeshRenderer* last = renderers.back();
    // With A, B, C in slots 0 to 2, removing A moves C to 0, and C's slot must follow for its own
    // removal to work. Removing the last one rewrites its own slot, so the -1 has to come after.
    renderers[static_cast<size_t>(r.slot)] = last;
    last->slot = r.slot;
    renderers.pop_back();
    r.slot = -1;
}

bool RenderWorld::Attach(Window& w) {
    gl = std::make_unique<GlRenderer>();
    if (!gl->Init()) {
        gl.reset();
        return false;
    }
    // The order must match the BuiltinMesh values, since Draw uses a renderer's mesh as the index
    // into meshIds.
    const MeshData meshes[] = {MeshData::Box(), MeshData::Cylinder(), MeshData::Capsule(),
                               MeshData::Sphere(), MeshData::Quad(), MeshData::RoundedPlate()};
    for (size_t i = 0; i < meshIds.size(); ++i) meshIds[i] = gl->AddMesh(meshes[i]);
    font = std::make_unique<Font>();
    if (font->Load(Font::DefaultPath())) atlas = gl->CreateAlphaTexture(font->AtlasWidth(), font->AtlasHeight(), font->AtlasPixels().data());
    gl->SetUiAtlas(atlas);
    window = &w;
    return true;
}

void RenderWorld::Detach() {
    gl.reset();
    font.reset();
    window = nullptr;
}

const RenderStats& RenderWorld::Stats() const {
    static const RenderStats none;
    return gl ? gl->Stats() : none;
}

void RenderWorld::OnPhase(FramePhase) {
    if (!window || !gl) return;
    const auto start = std::chrono::steady_clock::now();
    Draw();
    // Stored after Draw returns, so the overlay drawn inside it shows the previous frame's value.
    renderMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RenderWorld::Draw() {
    window->DrawableSize(width, height);
    gl->BeginFrame(width, height, clear);
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    glm::mat4 view = glm::lookAtLH(fallbackEye, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(fallbackFov), aspect, 0.1f, 500.0f);
    glm::vec3 eye = fallbackEye;
    // The scene's main camera, sized to the drawable so its screen helpers match what is seen.
    if (const auto* brain = Engine::Current().FindSubsystem<CameraBrain>()) {
        if (Camera* main = brain->MainCamera()) {
            main->SetPixelSize(width, height);
            view = main->ViewMatrix();
            projection = main->ProjectionMatrix();
            eye = main->GetTransform().Position();
        }
    }
    gl->SetCamera(view, projection, eye);

    const size_t materialCount = materials.size();
    const size_t batchCount = meshIds.size() * materialCount;
    // The table only grows, and clear() keeps each list's capacity for reuse. All lists are
    // emptied because a new material changes which list a pair maps to.
    if (batches.size() < batchCount) batches.resize(batchCount);
    for (auto& b : batches) b.clear();
    visible = 0;
    for (MeshRenderer* r : renderers) {
        const auto meshIndex = static_cast<size_t>(r->mesh);
        // A negative material index wraps to a huge size_t and fails the same test as one past the
        // end; both use material 0.
        const size_t mat = static_cast<size_t>(r->material) < materialCount ? static_cast<size_t>(r->material) : 0;
        const Material& m = materials[mat];
        // Brightness scales colour but not opacity: 0.5 turns a 0.4 channel with tint 1 into 0.6.
        const float lift = 1.0f + r->brightness;
        DrawInstance inst;
        inst.model = r->GetTransform().LocalToWorld();
        inst.color = {m.color.r * r->tint.r * lift, m.color.g * r->tint.g * lift, m.color.b * r->tint.b * lift,
                      m.opacity * r->tint.a};
        inst.emission = {m.emission.r, m.emission.g, m.emission.b, m.metallic};
        // One row per mesh: with 3 materials, mesh 2 and material 1 land in list 7.
        batches[meshIndex * materialCount + mat].push_back(inst);
        ++visible;
    }
    // Opaque first, then blended.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t mesh = 0; mesh < meshIds.size(); ++mesh)
            for (size_t mat = 0; mat < materialCount; ++mat) {
                const bool transparent = materials[mat].opacity < 1.0f;
                if (transparent != (pass == 1)) continue;
                const auto& list = batches[mesh * materialCount + mat];
                gl->DrawInstances(meshIds[mesh], list.data(), list.size(), transparent);
            }
    if (overlay) DrawOverlay();
    gl->EndFrame();
}

void RenderWorld::DrawText(const std::string& text, float x, float y, float size, const Color& color) {
    if (!font || !font->IsLoaded()) return;
    float pen = x;
    // NextCodepoint advances i past the bytes it decodes, so the loop has no step of its own. The
    // pen starts at x, so only y is added to the quads.
    for (size_t i = 0; i < text.size();) {
        const GlyphQuad g = font->Glyph(Font::NextCodepoint(text, i), size, pen);
        UiQuad q;
        q.kind = UiQuad::Kind::Glyph;
        q.min = g.min + glm::vec2(0, y);
        q.max = g.max + glm::vec2(0, y);
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = color;
        gl->AddUiQuad(q);
    }
}

void RenderWorld::DrawOverlay() {
    UiQuad panel;
    panel.min = {8, 8};
    panel.max = {250, 92};
    panel.color = Color(0, 0, 0, 0.6f);
    panel.cornerRadius = 8;
    gl->AddUiQuad(panel);
    char line[96];
    std::snprintf(line, sizeof line, "frame %.2f ms  render %.2f ms", frameMs, renderMs);
    DrawText(line, 16, 34, 16, Color::White());
    std::snprintf(line, sizeof line, "draw calls %d", gl->Stats().drawCalls + 1);
    DrawText(line, 16, 56, 16, Color::White());
    std::snprintf(line, sizeof line, "objects %d", visible);
    DrawText(line, 16, 78, 16, Color::White());
}

bool RenderWorld::Capture(std::vector<uint8_t>& rgba, int& w, int& h) const {
    // The width stays 0 until the first Draw, so there is no frame to read before it.
    if (!gl || width <= 0) return false;
    w = width;
    h = height;
    gl->ReadPixels(width, height, rgba);
    return true;
}

}  // namespace engine

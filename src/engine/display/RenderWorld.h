#pragma once
// Turns the scene into draw calls each Render phase. Mesh renderers are grouped per mesh
// and material, one instanced call each; sprites, particles and lines are camera-facing
// quads in one blended call; the interface (canvases in draw order) is one batched call.
// Headless nothing is attached and the phase does nothing.
// Every list is kept between frames, so a steady frame allocates nothing.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/display/GlRenderer.h"
#include "engine/render/Material.h"

namespace engine {

class Window;
class Font;
struct GlyphQuad;
class Canvas;
class GameObject;
class Graphic;
class Image;
class Text;

class RenderWorld final : public Subsystem {
public:
    static constexpr uint32_t STEPS = StepBit(FrameStep::Render);

    RenderWorld();
    ~RenderWorld() override;

    // Materials by name, as renderers name them. Index 0 is the plain white default.
    int AddMaterial(Material material);               // replaces one of the same name
    int FindMaterial(const std::string& name) const;  // -1 when unknown
    const Material& GetMaterial(int index) const;
    size_t MaterialCount() const { return materials.size(); }
    // "Box" (also "Cube"), "Cylinder", "Capsule", "Sphere", "Quad" (also "Plane"), "RoundedPlate".
    static bool MeshFromName(const std::string& name, BuiltinMesh& out);

    // Draws into this window from now on; false when GL could not start.
    bool Attach(Window& window);
    bool IsAttached() const { return window != nullptr; }
    void Detach();

    // An image whose sprite name contains `word` is drawn as `icon` (first match wins); the
    // game hands its table, so the interface reads without bitmaps.
    struct SpriteIcon {
        std::string word;
        IconShape icon = IconShape::None;
    };
    void SetSpriteIcons(std::vector<SpriteIcon> table) { spriteIcons = std::move(table); }

    void SetClearColor(const Color& c) { clear = c; }
    // Off: the Render phase draws nothing (frames stepped faster than they can be shown).
    // The screen size is still followed, so layout never sees a stale resolution.
    void SetDrawing(bool on) { drawing = on; }
    bool Drawing() const { return drawing; }
    // Frames drawn since attaching.
    uint64_t FramesDrawn() const { return framesDrawn; }
    void ToggleOverlay() { overlay = !overlay; }
    bool OverlayShown() const { return overlay; }
    void SetFrameTime(float ms) { frameMs = ms; }
    float LastRenderMs() const { return renderMs; }
    // The part of the last render spent walking the scene (the rest is GL submission).
    float LastGatherMs() const { return gatherMs; }
    const RenderStats& Stats() const { return lastStats; }
    int VisibleObjects() const { return visible; }

    // Reads the frame just drawn (before the swap).
    bool Capture(std::vector<uint8_t>& rgba, int& width, int& height) const;

    void OnFrameStep(FrameStep phase) override;

    // View used when the scene has no camera.
    glm::vec3 fallbackEye{0.0f, 18.0f, -12.0f};
    float fallbackFov = 50.0f;

private:
    struct View {
        glm::mat4 view{1.0f}, projection{1.0f}, viewProj{1.0f};
        glm::vec3 eye{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
        glm::vec4 planes[6];  // the view volume's sides, normals inward, unit length
        glm::vec4 clipW{0, 0, 0, 1};  // clip w of a point (its depth under perspective)
        float pixelsPerUnit = 1.0f;    // window pixels per world unit at clip w 1
    };
    // Each built-in mesh, then its far variant (coarser, for when it is a few pixels across).
    static constexpr size_t MESH_SLOTS = 2 * static_cast<size_t>(BuiltinMesh::COUNT);
    void Draw();
    void FollowScreenSize();
    void SetUpView();
    void GatherRenderers();
    void GatherBillboards();
    void DrawInterface();
    void DrawCanvas(Canvas& canvas);
    void DrawGraphic(GameObject& object, Graphic& graphic, const Canvas& canvas, float alpha);
    void DrawImage(const Image& image, const glm::vec2& min, const glm::vec2& max, const Color& color);
    void DrawTextBlock(const Text& text, const glm::vec2& min, const glm::vec2& max, float scale, const Color& color);
    void DrawOverlay();
    void DrawLabel(const char* text, float x, float y, float size, const Color& color);
    void PushGlyph(const GlyphQuad& glyph, float baseline, const Color& color);
    int ResolveMaterial(const std::string& name);
    // Material-major, so a material added later appends a row of batches.
    size_t BatchIndex(size_t material, size_t mesh) const { return material * MESH_SLOTS + mesh; }
    bool ToWindow(const glm::vec3& world, glm::vec2& out) const;
    // Whether a sphere around `center` can show; things wholly outside the view are not sent.
    bool InView(const glm::vec3& center, float radius) const;
    void Billboard(const glm::vec3& center, const glm::vec2& size, const Color& color);

    IconShape IconOf(const std::string& sprite) const;

    const uint64_t serial;  // tells renderers' caches of another render world apart
    std::vector<SpriteIcon> spriteIcons;
    std::vector<Material> materials;
    std::unordered_map<std::string, int> materialByName;
    Window* window = nullptr;
    std::unique_ptr<GlRenderer> gl;
    std::unique_ptr<Font> font;
    uint32_t atlas = 0;
    std::array<int, MESH_SLOTS> meshIds{};
    std::array<uint8_t, static_cast<size_t>(BuiltinMesh::COUNT)> farSlot{};  // a mesh's own slot when it has none
    std::vector<std::vector<DrawInstance>> batches;  // per (material, mesh slot), see BatchIndex
    std::vector<float> batchReach;                   // per batch: its largest instance's bounding radius
    std::vector<uint32_t> drawOrder;                 // batches with instances, in the order drawn
    std::vector<DrawInstance> billboards;
    std::vector<Canvas*> canvases;
    std::vector<std::pair<GameObject*, float>> walk;  // object, alpha of its parent's groups
    View camera;
    Color clear{0.52f, 0.62f, 0.72f, 1.0f};
    bool overlay = false;
    bool drawing = true;
    uint64_t framesDrawn = 0;
    bool warnedLongText = false;  // once per session, not every frame
    float frameMs = 0.0f, renderMs = 0.0f, gatherMs = 0.0f;
    int visible = 0;
    int width = 0, height = 0;
    RenderStats lastStats;
};

}  // namespace engine

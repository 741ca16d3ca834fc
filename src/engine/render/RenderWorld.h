#pragma once
// Turns the scene into draw calls each Render phase: mesh renderers grouped per mesh
// and material (one instanced call each), then the interface. Headless nothing is
// attached and the phase does nothing. Buffers are kept between frames.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer;
class Window;
class Font;

class RenderWorld final : public Subsystem {
public:
    static constexpr uint32_t PHASES = PhaseBit(FramePhase::Render);

    RenderWorld();
    ~RenderWorld() override;

    // Materials: index 0 is a plain white one.
    int AddMaterial(Material material);
    int FindMaterial(const std::string& name) const;  // -1 when unknown
    const Material& GetMaterial(int index) const;
    size_t MaterialCount() const { return materials.size(); }

    // Draws into this window from now on; false when GL could not start.
    bool Attach(Window& window);
    bool IsAttached() const { return window != nullptr; }
    void Detach();

    void SetClearColor(const Color& c) { clear = c; }
    void ToggleOverlay() { overlay = !overlay; }
    bool OverlayShown() const { return overlay; }
    // Frame time the app measured, for the overlay.
    void SetFrameTime(float ms) { frameMs = ms; }
    float LastRenderMs() const { return renderMs; }
    const RenderStats& Stats() const;
    int VisibleRenderers() const { return visible; }

    // Reads the frame just drawn (before the swap).
    bool Capture(std::vector<uint8_t>& rgba, int& width, int& height) const;

    void OnPhase(FramePhase phase) override;

    // Used by MeshRenderer.
    void Register(MeshRenderer& r);
    void Unregister(MeshRenderer& r);
    size_t RendererCount() const { return renderers.size(); }

    // View used when the scene has no camera.
    glm::mat4 fallbackView{1.0f};
    glm::vec3 fallbackEye{0.0f, 18.0f, -12.0f};
    float fallbackFov = 50.0f;

private:
    void Draw();
    void DrawOverlay();
    void DrawText(const std::string& text, float x, float y, float size, const Color& color);

    std::vector<Material> materials;
    std::vector<MeshRenderer*> renderers;
    Window* window = nullptr;
    std::unique_ptr<GlRenderer> gl;
    std::unique_ptr<Font> font;
    uint32_t atlas = 0;
    std::array<int, static_cast<size_t>(BuiltinMesh::COUNT)> meshIds{};
    // Per (mesh, material) instance lists, reused every frame.
    std::vector<std::vector<DrawInstance>> batches;
    Color clear{0.52f, 0.62f, 0.72f, 1.0f};
    bool overlay = false;
    float frameMs = 0.0f, renderMs = 0.0f;
    int visible = 0;
    int width = 0, height = 0;
};

}  // namespace engine

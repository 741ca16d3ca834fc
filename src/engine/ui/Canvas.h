#pragma once
// Root of a drawn interface. A screen-space canvas covers the screen: the event system fits
// its Transform each frame so that its local space spans the screen at its scale factor and
// world space is screen pixels. A world-space canvas is placed by its Transform (health bars,
// popups in the map) and hit-tested through a screen ray from the camera module.
// Draw and hit-test order: screen-space overlay canvases above the others; then sorting layer,
// sorting order and enable order; inside a canvas, hierarchy order (children over parents,
// later siblings over earlier ones). A nested canvas with overrideSorting sorts on its own.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class EventSystem;

enum class RenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class CanvasScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    bool overrideSorting = false;
    Ref<Component> worldCamera;  // for ScreenSpaceCamera and world-space event cameras

    // Screen-space scaling: a fixed factor, or fit a reference resolution, matching the width
    // (0), the height (1) or between, in log space.
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{540.0f, 960.0f};
    float matchWidthOrHeight = 0.0f;

    bool IsScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // No canvas above it.
    bool IsRootCanvas() const;
    // Root canvases and nested ones with overrideSorting head their own sorting group.
    bool IsSortingRoot() const { return overrideSorting || IsRootCanvas(); }
    const Canvas& RootCanvas() const;
    float EffectiveScaleFactor() const;
    int SortingLayerValue() const;
    // Covers the screen now; the event system does it each frame. Only root screen-space canvases.
    void FitToScreen();

    // The nearest enabled canvas on the object or above it.
    static Canvas* Of(const GameObject& object);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EventSystem;
    uint32_t enableSerial = 0;
};

}  // namespace engine

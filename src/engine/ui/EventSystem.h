#pragma once
// Routes pointers to interface components. For each pointer event from Input: a hit test
// finds the top-most raycast target (sorting groups from the top, see Canvas.h; inside one,
// children before their parent and later siblings first; inactive objects, disabled graphics
// and subtrees whose canvas groups block no raycasts are skipped). The press goes to the first
// pointer-down (else click) handler from the hit object up; a release on the same handler is a
// click; a drag begins once the pointer moved dragThreshold pixels (at once for handlers that
// clear useDragThreshold), and a drag beginning on another object than the press cancels the
// press. Also fits screen-space canvases to the screen and re-lays changed layout groups, in
// LateUpdate and before the first pointer of a frame.
// Hit tests and steady frames allocate nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class HorizontalLayoutGroup;
class RectTransform;

class EventSystem final : public Subsystem, public PointerSink {
public:
    static constexpr uint32_t STEPS = StepBit(FrameStep::UiLayout);

    float dragThreshold = 10.0f;  // pixels

    // Takes the pointers of the engine's input from its creation on.
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void OnFrameStep(FrameStep step) override;
    void OnSceneUnloading(Scene& scene) override;

    void ProcessPointer(const PointerEvent& e) override;
    // Fits canvases and re-lays layout groups now.
    void RefreshLayout();

    // Top-most raycast target under a screen point, or nullptr.
    GameObject* Raycast(const glm::vec2& screenPoint);
    // Presses and releases on `target` as a pointer would, whatever covers it (console,
    // world-space elements without a camera). The object that took the click, or nullptr
    // when the target is inactive, blocks no raycasts or has no click handler.
    GameObject* Click(GameObject& target);
    // The object whose click handler a press on `hit` would reach, or nullptr.
    static GameObject* ClickHandlerOf(GameObject* hit);
    // Screen point of an element's centre: screen-space canvases always, world-space ones
    // through the camera projection; an object outside any canvas, its position projected.
    // False when the point cannot be projected (no camera, or behind it).
    bool ScreenPointOf(const GameObject& object, glm::vec2& out) const;
    // The pointer is held and its last hit was an interface element.
    bool IsPointerOverGameObject(int pointerId) const;
    // State of a held pointer, or nullptr.
    const PointerEventData* Pointer(int pointerId) const;

    // Canvases heading a sorting group, in draw order (bottom first), for a renderer.
    void GetCanvasesInDrawOrder(std::vector<Canvas*>& out);

    // Set by the camera module: a ray through a screen point, and the screen point of a world
    // point. Without them world-space canvases take no pointer hits.
    using ScreenRay = std::function<bool(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction)>;
    using WorldToScreen = std::function<bool(const glm::vec3& world, glm::vec2& screen)>;
    void SetCameraProjection(ScreenRay ray, WorldToScreen project);

    // Called by the components themselves.
    // An interface component of `object` was enabled or disabled: its hit-test entry is stale.
    static void NoteComponentsChanged(const GameObject& object);
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddLayoutGroup(HorizontalLayoutGroup& group);
    void RemoveLayoutGroup(HorizontalLayoutGroup& group);

    // What the hit test (and a renderer) needs of one object, found once per change rather
    // than on every walk (type lookups are the expensive part of a walk). Indexed by object slot.
    struct Node {
        uint32_t generation = 0;
        bool stale = true;
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;  // the first running graphic
        CanvasGroup* group = nullptr;
        Canvas* canvas = nullptr;
    };
    const Node& NodeOf(GameObject& object);

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
    };
    struct Ray {
        glm::vec3 origin;
        glm::vec3 direction;
    };

    PointerState* StateOf(int pointerId, bool create);
    void Press(PointerState& p, const glm::vec2& position);
    void Move(PointerState& p, const glm::vec2& position);
    void Release(PointerState& p, const glm::vec2& position, bool cancelled);
    void SortGroups();
    GameObject* HitInGroup(GameObject& object, const Canvas& group, const Ray& ray, bool allowed);
    static bool HitsRect(const RectTransform& rect, const Ray& ray);

    std::vector<Canvas*> canvases;
    std::vector<Canvas*> sorted;  // scratch
    std::vector<HorizontalLayoutGroup*> layouts;
    std::vector<PointerState> pointers;
    std::vector<Node> nodes;
    ScreenRay screenRay;
    WorldToScreen worldToScreen;
    uint32_t canvasSerial = 0;
    uint64_t refreshedFrame = ~0ull;
};

}  // namespace engine

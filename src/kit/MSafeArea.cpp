/*
 * Turns the screen's safe rectangle from pixels into anchor fractions. Start finds the rectangle
 * to drive and records the screen size; Update watches for a new size and calls Refresh. Refresh
 * compares safe area, size and orientation with those last used and stops when all three match, so
 * ApplySafeArea runs on a real change.
 */
#include "kit/MSafeArea.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void MSafeArea::Start() {
    Panel = GetGameObject().GetComponent<engine::RectTransform>();
    if (!Panel) {
        engine::Log::Error("Cannot apply safe area - no RectTransform found on " + GetGameObject().Name());
        engine::Destroy(&GetGameObject());
        return;
    }
    currentResolution = {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    Refresh();
}

void MSafeArea::Update() {
    if (!Panel) return;
    const glm::vec2 now{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    if (now == currentResolution) return;
    Refresh();
    currentResolution = now;
}

void MSafeArea::Refresh() {
    const engine::Rect safeArea = engine::Screen::SafeArea();
    const glm::ivec2 size{engine::Screen::Width(), engine::Screen::Height()};
    const engine::ScreenOrientation orientation = engine::Screen::Orientation();
    if (safeArea == LastSafeArea && size == LastScreenSize && orientation == LastOrientation) return;
    LastScreenSize = size;
    LastOrientation = orientation;
    ApplySafeArea(safeArea);
}

void MSafeArea::ApplySafeArea(engine::Rect r) {
    engine::RectTransform* panel = Panel.Get();
    if (!panel) return;
    // Kept before the switches below overwrite r, because Refresh compares it with the raw safe
    // area. Storing the widened rectangle would make that comparison fail.
    LastSafeArea = r;
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    if (!ConformX) {
        r.x = 0.0f;
        r.width = width;
    }
    if (!ConformY) {
        r.y = 0.0f;
        r.height = height;
    }
    // On a screen 1000 wide, a safe area with x = 50 and width 900 gives horizontal anchors 0.05
    // and 0.95.
    panel->SetAnchors({r.x / width, r.y / height}, {(r.x + r.width) / width, (r.y + r.height) / height});
    if (Logging)
        engine::Log::Message(
            engine::Format("New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents "
                           "w={5}, h={6}",
                           GetGameObject().Name(), r.x, r.y, r.width, r.height, width, height));
}

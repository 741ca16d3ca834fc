/*
 * Keeps a canvas registered with the event system while it is enabled, and answers which canvas
 * governs an object by walking up the parents. Disabled canvases are passed over in those walks,
 * so toggling one can change which canvas is the root. FitToScreen relies on both the root test
 * and the scale factor to size a screen-space canvas.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SortingLayer.h"

namespace engine {

void Canvas::Awake() { RequireRectTransform(GetGameObject()); }

void Canvas::OnEnable() {
    EventSystem::NoteComponentsChanged(GetGameObject());
    Engine::Current().GetSubsystem<EventSystem>().AddCanvas(*this);
    // Fits at once, so the rectangle is right before the event system's next per-frame fit.
    FitToScreen();
}

void Canvas::OnDisable() {
    EventSystem::NoteComponentsChanged(GetGameObject());
    if (EventSystem* es = Engine::Current().FindSubsystem<EventSystem>()) es->RemoveCanvas(*this);
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsEnabled()) return c;
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, since Of would find this canvas itself.
    const Transform* parent = GetTransform().GetParent();
    return !parent || !Of(parent->GetGameObject());
}

const Canvas& Canvas::RootCanvas() const {
    // Overwritten at each enabled canvas on the way up, so the topmost one wins.
    const Canvas* root = this;
    for (const Transform* t = GetTransform().GetParent(); t; t = t->GetParent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsEnabled()) root = c;
    return *root;
}

float Canvas::EffectiveScaleFactor() const {
    // A reference size of zero would divide by zero below. The result is kept above zero because
    // FitToScreen divides by it.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // A 1080x960 screen against 540x960 gives w = 1 and h = 0; matching at 0.5 yields 2^0.5, about
    // 1.41.
    const float w = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    const float m = matchWidthOrHeight < 0.0f ? 0.0f : (matchWidthOrHeight > 1.0f ? 1.0f : matchWidthOrHeight);
    return std::exp2(w + (h - w) * m);
}

int Canvas::SortingLayerValue() const { return SortingLayer::NameToValue(sortingLayerName); }

void Canvas::FitToScreen() {
    if (!IsScreenSpace() || !IsRootCanvas()) return;
    const float scale = EffectiveScaleFactor();
    const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    Transform& t = GetTransform();
    const glm::vec3 center(screen * 0.5f, 0.0f);
    // This runs every frame, so the transform is written only when a value differs.
    if (t.Position() != center) t.SetPosition(center);
    if (t.LocalScale() != glm::vec3(scale)) t.SetLocalScale(glm::vec3(scale));
    if (t.LocalRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
    RectTransform& r = RequireRectTransform(GetGameObject());
    r.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    r.SetPivot({0.5f, 0.5f});
    // With both anchors on one point, the size delta is the full size: 1080x1920 at scale 2 gives
    // 540x960 local units.
    r.SetSizeDelta(screen / scale);
}

}  // namespace engine

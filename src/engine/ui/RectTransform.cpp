/*
 * Computes an element's rectangle from its anchors, pivot and size delta, and writes its place to
 * the Transform's local position. The layout setters go through Change, which notes the anchored
 * offset and old rectangle, stores the new values, restores the offset and then re-places the
 * children down the tree. Rectangles are not cached: GetRect works them out on demand, climbing
 * through the parents while the anchors are stretched. A parent without a RectTransform counts as
 * an empty rectangle at the origin.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void RectTransform::OnEnable() { EventSystem::NoteComponentsChanged(GetGameObject()); }
void RectTransform::OnDisable() { EventSystem::NoteComponentsChanged(GetGameObject()); }

namespace {

// Replaces NaN or infinity per component: (NaN, 5) with fallback (0, 0) becomes (0, 5).
glm::vec2 Sane(const glm::vec2& v, const glm::vec2& fallback) {
    return {std::isfinite(v.x) ? v.x : fallback.x, std::isfinite(v.y) ? v.y : fallback.y};
}

}  // namespace

RectTransform& RequireRectTransform(GameObject& object) {
    if (RectTransform* r = object.GetComponent<RectTransform>()) return *r;
    return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRectTransform() const {
    const Transform* parent = GetTransform().GetParent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect{};
}

// The pivot picks a point between the two anchors. With a parent from x -100 to 100, anchors 0 and
// 1 and pivot 0.25, the reference is x -50.
glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    const glm::vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parent.Min() + parent.Size() * anchor;
}

Rect RectTransform::RectIn(const Rect& parent) const {
    const glm::vec2 size = parent.Size() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::GetRect() const {
    // Anchored to a point, the size does not depend on the parent.
    if (anchorMin == anchorMax) return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
    return RectIn(ParentRect());
}

glm::vec2 RectTransform::AnchoredPosition() const {
    return glm::vec2(GetTransform().LocalPosition()) - AnchorReference(ParentRect());
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    const glm::vec2 p = AnchorReference(ParentRect()) + Sane(position, glm::vec2(0.0f));
    Transform& t = GetTransform();
    const glm::vec3 local = t.LocalPosition();
    if (local.x != p.x || local.y != p.y) t.SetLocalPosition({p.x, p.y, local.z});
}

void RectTransform::SetSize(const glm::vec2& size) {
    const Rect parent = ParentRect();
    // Inverse of RectIn: for a width of 150 in a parent 200 wide with anchors 0 and 1, the delta
    // is 150 - 200 = -50.
    SetSizeDelta(Sane(size, Size()) - parent.Size() * (anchorMax - anchorMin));
}

void RectTransform::Stretch() {
    Change({0.0f, 0.0f}, {1.0f, 1.0f}, pivot, {0.0f, 0.0f});
    // Change preserves the old anchored offset, which would leave the element shifted against its
    // parent.
    SetAnchoredPosition({0.0f, 0.0f});
}

void RectTransform::Change(glm::vec2 min, glm::vec2 max, glm::vec2 newPivot, glm::vec2 newSizeDelta) {
    min = Sane(min, anchorMin);
    max = Sane(max, anchorMax);
    newPivot = Sane(newPivot, pivot);
    newSizeDelta = Sane(newSizeDelta, sizeDelta);
    if (min == anchorMin && max == anchorMax && newPivot == pivot && newSizeDelta == sizeDelta) return;
    const Rect parent = ParentRect();
    // The offset and the old rectangle depend on the current anchors, pivot and size delta, so
    // both are read before those are overwritten.
    const glm::vec2 anchored = AnchoredPosition();
    const Rect oldRect = RectIn(parent);
    anchorMin = min;
    anchorMax = max;
    pivot = newPivot;
    sizeDelta = newSizeDelta;
    SetAnchoredPosition(anchored);
    ReflowChildren(oldRect);
}

void RectTransform::ReflowChildren(const Rect& oldRect) {
    const Rect newRect = GetRect();
    if (newRect == oldRect) return;
    for (Transform* child : GetTransform().Children()) {
        RectTransform* c = child->GetGameObject().GetComponent<RectTransform>();
        if (!c) continue;
        // The child still sits where the old rectangle put it, so its offset is recovered against
        // that one. If the parent grows from x -100..100 to -200..200, a child anchored to the
        // right edge at local x 90 has offset -10 and moves to 190.
        const glm::vec2 anchored = glm::vec2(child->LocalPosition()) - c->AnchorReference(oldRect);
        const Rect childOld = c->RectIn(oldRect);
        c->SetAnchoredPosition(anchored);
        c->ReflowChildren(childOld);
    }
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const Rect r = GetRect();
    const Transform& t = GetTransform();
    out[0] = t.TransformPoint({r.x, r.y, 0.0f});
    out[1] = t.TransformPoint({r.x, r.y + r.height, 0.0f});
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    out[3] = t.TransformPoint({r.x + r.width, r.y, 0.0f});
}

Rect RectTransform::WorldRect() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    // Rotation can bring a different corner to each extreme, so all four are compared.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

glm::vec3 RectTransform::WorldCenter() const {
    const Rect r = GetRect();
    return GetTransform().TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
}

}  // namespace engine

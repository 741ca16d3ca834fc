#pragma once
// Layout of an interface element inside its parent's rectangle: anchors (fractions of the
// parent), a pivot (fraction of itself), a size delta and the anchored position (pivot
// relative to the anchors). It sits beside the object's Transform, which stays the scene
// transform: the Transform's local position is the pivot in the parent's local space, so
// moving or scaling the Transform (pop-in tweens) moves and scales the element. Anchored
// position, anchors and size are kept when a parent's rectangle changes (a screen resize):
// the children are re-placed, as anchors promise. For screen-space canvases world space is
// screen pixels, so world corners are screen corners.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform final : public Component {
public:
    glm::vec2 AnchorMin() const { return anchorMin; }
    glm::vec2 AnchorMax() const { return anchorMax; }
    glm::vec2 Pivot() const { return pivot; }
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(const glm::vec2& v) { Change(v, anchorMax, pivot, sizeDelta); }
    void SetAnchorMax(const glm::vec2& v) { Change(anchorMin, v, pivot, sizeDelta); }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) { Change(min, max, pivot, sizeDelta); }
    void SetPivot(const glm::vec2& v) { Change(anchorMin, anchorMax, v, sizeDelta); }
    void SetSizeDelta(const glm::vec2& v) { Change(anchorMin, anchorMax, pivot, v); }
    // The size delta that gives this size under the current anchors.
    void SetSize(const glm::vec2& size);
    // Anchors to the parent's corners with no margin: the element covers its parent.
    void Stretch();

    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& position);

    // In the element's own local space, origin at the pivot.
    Rect GetRect() const;
    glm::vec2 Size() const { return GetRect().Size(); }
    // Lower-left, upper-left, upper-right, lower-right, in world space.
    void GetWorldCorners(glm::vec3 out[4]) const;
    // Bounds of the world corners in x and y (screen pixels on a screen-space canvas).
    Rect WorldRect() const;
    glm::vec3 WorldCenter() const;

    RectTransform* ParentRectTransform() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Rect ParentRect() const;
    glm::vec2 AnchorReference(const Rect& parent) const;
    Rect RectIn(const Rect& parent) const;
    void Change(glm::vec2 min, glm::vec2 max, glm::vec2 newPivot, glm::vec2 newSizeDelta);
    void ReflowChildren(const Rect& oldRect);

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
};

// The object's RectTransform, added when missing.
RectTransform& RequireRectTransform(GameObject& object);

}  // namespace engine

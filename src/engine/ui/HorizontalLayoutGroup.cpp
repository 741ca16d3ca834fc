/*
 * Places children in a row in two passes: the first adds up their widths, the second sets anchors,
 * size and position. A hash of the inputs and the resulting placement is kept in laidOut, and
 * LayoutIfChanged skips the work while it still matches.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/base/Fnv1a.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::Awake() { RequireRectTransform(GetGameObject()); }

void HorizontalLayoutGroup::OnEnable() {
    Engine::Current().GetSubsystem<EventSystem>().AddLayoutGroup(*this);
    // Zero stands for not laid out, so the next check runs the layout.
    laidOut = 0;
}

void HorizontalLayoutGroup::OnDisable() {
    if (EventSystem* es = Engine::Current().FindSubsystem<EventSystem>()) es->RemoveLayoutGroup(*this);
}

uint64_t HorizontalLayoutGroup::Signature() const {
    Fnv1a h;
    const RectTransform& self = RequireRectTransform(GetGameObject());
    h.Add(self.GetRect());
    h.Add(padding);
    h.Add(spacing);
    const bool flags[] = {childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight,
                          childScaleWidth,   childScaleHeight,   reverseArrangement};
    h.Add(flags);
    h.Add(childAlignment);
    for (const Transform* child : GetTransform().Children()) {
        const GameObject& o = child->GetGameObject();
        const RectTransform* r = o.GetComponent<RectTransform>();
        // The same filter as in LayoutNow, so skipped children cannot trigger a layout.
        if (!r || !o.ActiveSelf()) continue;
        // Hashing the address in list order makes reordering or swapping children count as a
        // change.
        h.Add(child);
        h.Add(r->SizeDelta());
        h.Add(r->Pivot());
        h.Add(child->LocalScale());
        // With the position included, a child moved by other code is put back at the next check.
        h.Add(child->LocalPosition());
    }
    return h.Value();
}

void HorizontalLayoutGroup::LayoutIfChanged() {
    if (Signature() != laidOut) LayoutNow();
}

void HorizontalLayoutGroup::LayoutNow() {
    RectTransform& self = RequireRectTransform(GetGameObject());
    const Rect area = self.GetRect();
    const float innerW = area.width - padding.left - padding.right;
    const float innerH = area.height - padding.top - padding.bottom;
    const glm::vec2 align = AnchorFraction(childAlignment);

    const auto& children = GetTransform().Children();
    // Pass 1: widths of the slots.
    int count = 0;
    float used = 0.0f;
    for (const Transform* child : children) {
        const GameObject& o = child->GetGameObject();
        const RectTransform* r = o.GetComponent<RectTransform>();
        if (!r || !o.ActiveSelf()) continue;
        ++count;
        used += r->Size().x * (childScaleWidth ? child->LocalScale().x : 1.0f);
    }
    if (count == 0) {
        laidOut = Signature();
        return;
    }
    const float gaps = spacing * static_cast<float>(count - 1);
    // With innerW 320, spacing 10 and three children, gaps is 20 and each share is 100.
    const float share = (innerW - gaps) / static_cast<float>(count);
    const bool controlShare = childControlWidth && childForceExpandWidth;
    const float spare = innerW - gaps - used;
    // Three children of 80 in 300 without spacing leave 60 spare, so each slot grows by 20. An
    // overfull row gets no extra and keeps its widths.
    const float slotExtra =
        (!childControlWidth && childForceExpandWidth && spare > 0.0f) ? spare / static_cast<float>(count) : 0.0f;
    const float total = controlShare ? innerW : used + gaps + slotExtra * static_cast<float>(count);
    // A row of 240 in 300 starts 30 in from the padding when align.x is 0.5.
    float x = padding.left + (innerW - total) * align.x;

    // Pass 2: place, left to right (or right to left).
    const size_t n = children.size();
    for (size_t k = 0; k < n; ++k) {
        Transform* child = children[reverseArrangement ? n - 1 - k : k];
        GameObject& o = child->GetGameObject();
        RectTransform* r = o.GetComponent<RectTransform>();
        if (!r || !o.ActiveSelf()) continue;
        const glm::vec3 scale = child->LocalScale();
        const float sx = childScaleWidth ? scale.x : 1.0f;
        const float sy = childScaleHeight ? scale.y : 1.0f;
        float w = r->Size().x;
        // Divided by the scale so that the scaled width fills the share: 100 at scale 2 gives 50.
        // A zero scale keeps the old width.
        if (controlShare && sx != 0.0f) w = share / sx;
        float h = r->Size().y;
        if (childControlHeight && childForceExpandHeight && sy != 0.0f) h = innerH / sy;
        const float slot = w * sx + slotExtra;
        const float inSlot = (slot - w * sx) * align.x;
        const float y = padding.top + (innerH - h * sy) * align.y;
        // Children are pinned to the upper-left corner, as the row is laid from there.
        r->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        r->SetSizeDelta({w, h});
        // The position is that of the pivot, and y is negated because it was counted downwards. A
        // child of 80 by 40 with a centred pivot at x = 0, y = 0 goes to (40, -20).
        r->SetAnchoredPosition({x + inSlot + w * sx * r->Pivot().x, -(y + h * sy * (1.0f - r->Pivot().y))});
        x += slot + spacing;
    }
    // Hashed after placing, since the sizes and positions just written are part of the signature.
    laidOut = Signature();
}

}  // namespace engine

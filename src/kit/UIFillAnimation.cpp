/*
 * Drives an image's fill towards a target. SetTargetValue starts a tween whose steps go through
 * SetValue, which writes both currentValue and the image; being virtual, an override sees each
 * step.
 */
#include "kit/UIFillAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float SNAP_WHEN_HIDDEN = 0.1f;

// Depth-first: a child's whole subtree is searched before its next sibling, and t itself is not
// checked.
engine::Image* FirstImageBelow(const engine::Transform& t) {
    for (engine::Transform* child : t.Children()) {
        if (auto* image = child->GetGameObject().GetComponent<engine::Image>()) return image;
        if (engine::Image* deeper = FirstImageBelow(*child)) return deeper;
    }
    return nullptr;
}

}  // namespace

void UIFillAnimation::Awake() {
    if (!imageFill) imageFill = FirstImageBelow(GetTransform());
}

void UIFillAnimation::SetValue(float amount) {
    currentValue = amount;
    if (engine::Image* image = imageFill.Get()) image->SetFillAmount(amount);
}

void UIFillAnimation::SetTargetValue(float newTarget, bool force) {
    targetValue = newTarget;
    // Done before the force branch, so an older tween cannot overwrite a forced value.
    tween.Kill();
    if (force) {
        SetValue(newTarget);
        return;
    }
    const engine::Ref<UIFillAnimation> self(this);
    tween = engine::To([self] { return self ? self->currentValue : 0.0f; },
                       [self](float v) {
                           if (UIFillAnimation* f = self.Get()) f->SetValue(v);
                       },
                       targetValue, duration)
                .SetTarget(this)
                .OnComplete([self] {
                    if (UIFillAnimation* f = self.Get()) f->SetValue(f->targetValue);
                });
}

void UIFillAnimation::OnDisable() {
    // At 0.85 with a target of 1.0 the gap of 0.15 snaps; at 0.95 the tween is left alone.
    if (std::fabs(currentValue - targetValue) <= SNAP_WHEN_HIDDEN) return;
    tween.Kill();
    SetValue(targetValue);
}

#pragma once
// A filled image whose fill follows a target value (0..1): SetTargetValue animates to it
// over `duration` (or jumps when forced), SetValue sets it at once. Hidden while more than
// 0.1 away from its target, it snaps there, so a bar shown again is never stale.
// The level progress bar and the player's health bar derive from it.
// No bus events. Game time (the tween library's default easing).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class UIFillAnimation : public engine::Component {
public:
    float duration = 1.0f;
    engine::Ref<engine::Image> imageFill;  // the first image among the children when unset
    float currentValue = 0.0f;
    float targetValue = 0.0f;
    engine::Tween tween;

    virtual void SetTargetValue(float newTarget, bool force);
    virtual void SetValue(float amount);

protected:
    void Awake() override;
    void OnDisable() override;
};

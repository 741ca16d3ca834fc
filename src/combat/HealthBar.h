#pragma once
// The world-space bar over zombies and barriers: a background sprite and a fill sprite whose
// width tweens to hp / hpMax of its full length (left edge fixed). Hidden until its holder is
// first damaged; when its holder goes inactive it is reset to full and switched off, so a
// pooled zombie's bar stays hidden until its next first hit.
// Bus: none. Clock: game time (the width tween).
#include "combat/IHealthBar.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class SpriteRenderer;
}

class HealthBar : public engine::Component, public IHealthBar {
public:
    bool isShowing = false;
    float duration = 1.0f;
    engine::Ref<engine::SpriteRenderer> healthBarBG;
    engine::Ref<engine::SpriteRenderer> healthBarFill;
    float length = 0.0f;  // the fill's full width
    float sizeY = 0.0f;   // the fill's height
    engine::Tween tween;

    void Init() override;
    void ShowHP(float hp, float hpMax) override;
    void SetTargetValue(float newTarget, bool force);
    void SetValue(float amount);
    float Width() const;

    void OnDisable() override;

private:
    float fillLeft = 0.0f;  // local x of the fill's left edge, from its placement at Init
};

/*
 * Init measures the fill at full width, and ShowHP then tweens the width towards the current share
 * of health. Init has to come first, since length, height and left edge are all read from it.
 */
#include "combat/HealthBar.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void HealthBar::Init() {
    engine::SpriteRenderer* fill = healthBarFill.Get();
    if (!fill) return;
    length = fill->size.x;
    sizeY = fill->size.y;
    // The position is the sprite's centre: at 0 with length 2, the left edge is -1.
    fillLeft = fill->GetTransform().LocalPosition().x - length * 0.5f;
}

void HealthBar::ShowHP(float hp, float hpMax) {
    // At length 2, 30 of 120 points give a width of 0.5; a zero maximum gives an empty bar.
    SetTargetValue(hpMax != 0.0f ? hp / hpMax * length : 0.0f, false);
    if (!isShowing) {
        isShowing = true;
        GetGameObject().SetActive(true);
    }
}

float HealthBar::Width() const {
    const engine::SpriteRenderer* fill = healthBarFill.Get();
    return fill ? fill->size.x : 0.0f;
}

void HealthBar::SetTargetValue(float newTarget, bool force) {
    // Otherwise the old tween would go on writing the same width.
    tween.Kill();
    if (force) {
        SetValue(newTarget);
        return;
    }
    const engine::Ref<HealthBar> self(this);
    tween = engine::To([self] { return self ? self->Width() : 0.0f; },
                       [self](float v) {
                           if (HealthBar* bar = self.Get()) bar->SetValue(v);
                       },
                       newTarget, duration)
                .OnComplete([self, newTarget] {
                    if (HealthBar* bar = self.Get()) bar->SetValue(newTarget);
                })
                .SetTarget(this);
}

void HealthBar::SetValue(float amount) {
    engine::SpriteRenderer* fill = healthBarFill.Get();
    if (!fill) return;
    fill->size = {amount, sizeY};
    // Sprites are drawn centred on their transform: keep the left edge where it was.
    engine::Transform& t = fill->GetTransform();
    glm::vec3 p = t.LocalPosition();
    // With the left edge at -1, a width of 1 puts the centre at -0.5.
    p.x = fillLeft + amount * 0.5f;
    t.SetLocalPosition(p);
}

void HealthBar::OnDisable() {
    isShowing = false;
    // Forced, so no tween is left running and the next showing starts from a full bar.
    SetTargetValue(length, true);
    GetGameObject().SetActive(false);
}

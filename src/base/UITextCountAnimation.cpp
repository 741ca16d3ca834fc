/*
 * Rolls a number label by tweening currentValue, the number on show, towards targetValue. Tween
 * steps, forced changes and the jump on disable all go through SetText, which records the number
 * and writes its formatted form to the label.
 */
#include "base/UITextCountAnimation.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void UITextCountAnimation::Awake() {
    if (!textLabel) textLabel = GetGameObject().GetComponent<engine::Text>();
}

void UITextCountAnimation::OnDisable() {
    tween.Kill();
    // Killing the tween can leave the label between two values, so it is brought to the target
    // here.
    if (currentValue != targetValue) SetText(targetValue);
}

void UITextCountAnimation::SetTargetValue(int32_t newTarget, bool force) {
    targetValue = newTarget;
    tween.Kill();
    if (force) {
        SetText(targetValue);
        return;
    }
    const engine::Ref<UITextCountAnimation> self(this);
    tween = engine::To(
                [self] {
                    const UITextCountAnimation* c = self.Get();
                    return c ? static_cast<float>(c->currentValue) : 0.0f;
                },
                [self](float v) {
                    if (UITextCountAnimation* c = self.Get()) c->SetText(static_cast<int32_t>(std::lround(v)));
                },
                static_cast<float>(targetValue), ROLL_SECONDS)
                .SetUpdate(true)
                .SetTarget(this)
                .OnComplete([self] {
                    // A float holds every whole number only up to 16,777,216, so the end of the
                    // roll writes the integer target itself.
                    if (UITextCountAnimation* c = self.Get()) c->SetText(c->targetValue);
                });
}

void UITextCountAnimation::SetText(int32_t number) {
    currentValue = number;
    if (engine::Text* t = textLabel.Get()) t->SetText(Format(number, useSeparator));
}

std::string UITextCountAnimation::Format(int32_t number, bool useSeparator) {
    // Widened to 64 bits first, since the magnitude of the lowest int32_t, 2147483648, does not
    // fit in an int32_t.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(number)));
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (number < 0) out.push_back('-');
    // 1234567 has seven digits, so commas go in before i = 1 and i = 4.
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma before every group of three counted from the right.
        if (useSeparator && i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

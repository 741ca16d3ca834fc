/*
 * Tracks whether a control is pressed and turns that, with its interactable state, into a tint for
 * the target graphic. State changes end in RefreshTint, which picks disabled before pressed before
 * normal.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetGameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshTint(); }

void Selectable::OnDisable() {
    // Otherwise the control would still look pressed when enabled again.
    pressed = false;
    RefreshTint();
}

void Selectable::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    if (!value) pressed = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Not gated by IsInteractable, so a press also ends if a canvas group blocked the control
    // meanwhile.
    pressed = false;
    RefreshTint();
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != SelectionTransition::ColorTint) return;
    const Color& base = !IsInteractable() ? colors.disabledColor : (pressed ? colors.pressedColor : colors.normalColor);
    // The multiplier scales alpha too: 0.5 with multiplier 2 gives 1.
    const float m = colors.colorMultiplier;
    g->SetTint({base.r * m, base.g * m, base.b * m, base.a * m});
}

}  // namespace engine

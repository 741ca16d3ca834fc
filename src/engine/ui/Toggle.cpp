/*
 * Flips and reports an on/off state, consulting its group if it has one. The toggle is registered
 * with the group only while enabled, so SetGroup on a disabled one leaves registration to
 * OnEnable.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) g->Register(*this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.Get()) g->Unregister(*this);
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (group == value) return;
    if (ToggleGroup* old = group.Get(); old && IsActiveAndEnabled()) old->Unregister(*this);
    group = value;
    if (value && IsActiveAndEnabled()) value->Register(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    ToggleGroup* g = group.Get();
    // The group may refuse to switch off; the state, graphic and listeners then stay untouched.
    if (!value && g && IsActiveAndEnabled() && !g->MayTurnOff(*this)) return;
    // Set before NotifyOn, so listeners of the toggles being switched off already see this one on.
    isOn = value;
    if (value && g && IsActiveAndEnabled()) g->NotifyOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

}  // namespace engine
engine::ToggleGroup* engine::Toggle::Group() const { return group.Get(); }

#include "ui/UISettingsToggle.h"

void UISettingsToggle::Awake() {
    engine::Toggle* t = toggle.Get();
    if (!t) return;
    // The listener is bound to this component: it goes when the component does.
    t->onValueChanged.AddListener(engine::Event<bool>::Listener::Bind(this, &UISettingsToggle::Refresh));
    Refresh(t->IsOn());
}

void UISettingsToggle::Refresh(bool isOn) {
    if (engine::GameObject* on = toggleOnGraphic.Get()) on->SetActive(isOn);
    if (engine::GameObject* off = toggleOffGraphic.Get()) off->SetActive(!isOn);
}

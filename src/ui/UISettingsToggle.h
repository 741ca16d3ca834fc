#pragma once
// Shows the on or the off graphic of a toggle, when it wakes and at every change.
// No bus events.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

class UISettingsToggle : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::GameObject> toggleOffGraphic;
    engine::Ref<engine::GameObject> toggleOnGraphic;

    void Awake() override;
    void Refresh(bool isOn);
};

#pragma once
// A haptic shortcut played by every change of its toggle. No bus events.
#include "combat/HapticShortcut.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

class HapticShortcutToggle : public HapticShortcut {
public:
    engine::Ref<engine::Toggle> toggle;

    void Awake() override;

private:
    void OnValueChanged(bool isOn);
};

#pragma once
// A haptic shortcut played by every click of its button. No bus events.
#include "combat/HapticShortcut.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class HapticShortcutButton : public HapticShortcut {
public:
    engine::Ref<engine::Button> btn;

    void Awake() override;
};

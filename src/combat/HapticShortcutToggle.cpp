/*
 * The new value is ignored: switching on and off feel alike and share one cooldown.
 */
#include "combat/HapticShortcutToggle.h"

void HapticShortcutToggle::Awake() {
    if (engine::Toggle* t = toggle.Get())
        t->onValueChanged.AddListener(engine::Event<bool>::Listener::Bind(this, &HapticShortcutToggle::OnValueChanged));
}

void HapticShortcutToggle::OnValueChanged(bool) { PlayHaptic(); }

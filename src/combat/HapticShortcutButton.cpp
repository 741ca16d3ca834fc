/*
 * Clicks go to the inherited PlayHaptic, so those within the cooldown stay silent.
 */
#include "combat/HapticShortcutButton.h"

void HapticShortcutButton::Awake() {
    if (engine::Button* b = btn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(static_cast<HapticShortcut*>(this), &HapticShortcut::PlayHaptic));
}

/*
 * Records each haptic event first and then passes it to the window's rumble if a gamepad is
 * present, so the record also holds events no pad played.
 */
#include "engine/display/GamepadHaptics.h"

#include "engine/display/Window.h"

namespace engine {

void GamepadHaptics::Play(const HapticEvent& event) {
    recorder.Play(event);
    if (!window.HasGamepad()) return;
    switch (event.kind) {
        case HapticEventKind::Feedback:
        case HapticEventKind::Vibrate:
            window.Rumble(event.pattern.low, event.pattern.high, event.pattern.milliseconds);
            break;
        case HapticEventKind::StopAll:
        case HapticEventKind::StopContinuous:
            // A stop reaches the motors only when the event sets alsoRumble.
            if (event.alsoRumble) window.Rumble(0.0f, 0.0f, 0);
            break;
    }
}

}  // namespace engine

/*
 * Thin calls to the platform layer, of which only PlayHaptic is rate limited. With a cooldown of
 * 0.5, a play at 10.0 blocks calls until 10.5; blocked ones are counted, not queued, and do not
 * extend the wait.
 */
#include "combat/HapticShortcut.h"

#include "engine/platform/Haptics.h"
#include "engine/time/Time.h"

void HapticShortcut::PlayVibrate() { engine::Haptics::Vibrate(); }

void HapticShortcut::PlayHaptic() {
    const float now = engine::Time::UnscaledTime();
    if (now < hapticReadyTime) {
        ++suppressed;
        return;
    }
    engine::Haptics::Play(hapticType);
    hapticReadyTime = now + hapticCooldown;
}

void HapticShortcut::StopAllHaptics(bool alsoRumble) { engine::Haptics::StopAll(alsoRumble); }

void HapticShortcut::StopContinuousHaptic(bool alsoRumble) { engine::Haptics::StopContinuous(alsoRumble); }

void HapticShortcut::SetHapticsActive(bool status) { engine::Haptics::SetActive(status); }

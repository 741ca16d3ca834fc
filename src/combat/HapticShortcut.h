#pragma once
// Vibration for bindings: PlayHaptic asks the haptics switch-obeying platform layer for one
// feedback of hapticType, then stays quiet for hapticCooldown seconds. The cooldown runs on
// real time: panels with haptic buttons pause the game, and a paused clock would never end it.
// No bus events.
#include "engine/core/Component.h"
#include "engine/platform/HapticsBackend.h"

class HapticShortcut : public engine::Component {
public:
    engine::HapticFeedback hapticType = engine::HapticFeedback::LightImpact;
    float hapticCooldown = 0.0f;
    float hapticReadyTime = 0.0f;  // real time before which haptics are suppressed

    void PlayVibrate();
    void PlayHaptic();
    void StopAllHaptics(bool alsoRumble);
    void StopContinuousHaptic(bool alsoRumble);
    void SetHapticsActive(bool status);

    // Calls that fell in a cooldown, for the console.
    uint32_t SuppressedCount() const { return suppressed; }

private:
    uint32_t suppressed = 0;
};

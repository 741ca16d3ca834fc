#pragma once
// Haptic feedback for game code: the feedback kinds, a plain vibration, stops and a
// global switch (the vibration setting). While switched off nothing reaches the back end
// but stops; switching off also stops whatever still plays. Headless, requests go to a
// recorder that tests read.
#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/platform/HapticsBackend.h"

namespace engine {

class HapticsSystem final : public Subsystem {
public:
    static constexpr uint32_t STEPS = 0;

    HapticsSystem();
    ~HapticsSystem() override;

    HapticsBackend& Backend() { return *backend; }
    // nullptr puts a fresh recorder back.
    void SetBackend(std::unique_ptr<HapticsBackend> value);
    // The back end when it is the recorder, else nullptr.
    HapticsRecorder* Recorder();

    bool active = true;

private:
    std::unique_ptr<HapticsBackend> backend;
};

class Haptics {
public:
    static void Play(HapticFeedback kind);
    // A plain vibration.
    static void Vibrate();
    static void StopAll(bool alsoRumble = true);
    static void StopContinuous(bool alsoRumble = true);

    static bool IsActive();
    static void SetActive(bool active);

    // The pattern a kind plays as: sharp and short for selection, long and heavy for failure.
    static HapticPattern PatternOf(HapticFeedback kind);
    static constexpr HapticPattern VIBRATE_PATTERN{1.0f, 1.0f, 400};
};

}  // namespace engine

#pragma once
// Haptics on a gamepad's rumble motors while a pad is connected; everything is also
// kept by a recorder so the console can show what was asked.
#include "engine/platform/HapticsBackend.h"

namespace engine {

class Window;

class GamepadHaptics final : public HapticsBackend {
public:
    explicit GamepadHaptics(Window& target) : window(target) {}
    const char* Name() const override { return "gamepad"; }
    void Play(const HapticEvent& event) override;
    const HapticsRecorder& Recorded() const { return recorder; }

private:
    Window& window;
    HapticsRecorder recorder;
};

}  // namespace engine

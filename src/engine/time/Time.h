#pragma once
#include <cstdint>

namespace engine {

// Static view of the running engine's clock, for game code.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();  // seconds of game time since start
    static float UnscaledTime();
    static float RealtimeSinceStartup();
    static uint64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float value);
};

}  // namespace engine

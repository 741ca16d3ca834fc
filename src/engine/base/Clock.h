#pragma once
// Game clock (scaled by timeScale, 0 while paused) and real clock (never scaled).
// Accumulated times are doubles so long runs keep frame precision.
#include <cstdint>

namespace engine {

class Clock {
public:
    void Advance(float realDelta);

    float DeltaTime() const { return deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    double Time() const { return time; }
    double UnscaledTime() const { return unscaledTime; }
    double RealtimeSinceStartup() const { return unscaledTime; }
    uint64_t FrameCount() const { return frameCount; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float value) { timeScale = value < 0.0f ? 0.0f : value; }

private:
    float timeScale = 1.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    uint64_t frameCount = 0;
};

}  // namespace engine

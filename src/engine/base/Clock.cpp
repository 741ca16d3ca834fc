/*
 * Moves the scaled and the real clock on by one frame; a negative delta counts as zero.
 */
#include "engine/base/Clock.h"

namespace engine {

void Clock::Advance(float realDelta) {
    if (realDelta < 0.0f) realDelta = 0.0f;
    unscaledDeltaTime = realDelta;
    deltaTime = realDelta * timeScale;
    unscaledTime += realDelta;
    time += deltaTime;
    ++frameCount;
}

}  // namespace engine

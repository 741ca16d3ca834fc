/*
 * Turns real time into whole frames, carrying the fraction over so rounding does not build up into
 * drift.
 */
#include "engine/audio/AudioDevice.h"

#include <cmath>

namespace engine {

uint32_t SilentAudioDevice::FramesWanted(float realDelta) {
    // Negated so that NaN is refused too.
    if (!(realDelta > 0.0f)) return 0;
    carry += static_cast<double>(realDelta) * rate;
    const double whole = std::floor(carry);
    carry -= whole;
    const auto frames = static_cast<uint32_t>(whole);
    played += frames;
    return frames;
}

}  // namespace engine

/*
 * Steps a 64-bit state through a linear congruential generator and scrambles it into 32-bit
 * outputs. The other draws are all built from those outputs. Some reject values and draw again, so
 * one call may advance the state by several steps.
 */
#include "engine/base/Random.h"

#include <cmath>

namespace engine {

void Random::SetSeed(uint64_t value) {
    seed = value;
    state = 0;
    // The increment must be odd for the state to run through its full 2^64 period; seed 1 gives 3.
    inc = (value << 1u) | 1u;
    NextU32();
    state += 0x853c49e6748fea9bULL ^ value;
    NextU32();
}

uint32_t Random::NextU32() {
    const uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0, where shifting by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the distribution even for spans that do not divide 2^32.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    // With span 3, 2^32 leaves remainder 1, so limit is 4294967295 and just one raw value is
    // redrawn.
    uint64_t r;
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Random::Value() { return static_cast<float>(NextU32()) / 4294967295.0f; }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        const glm::vec3 p = InsideUnitSphere();
        const float len = glm::length(p);
        // Points close to the centre are redrawn, since a length near zero gives no dependable
        // direction.
        if (len > 1e-4f) return p / len;
    }
}

}  // namespace engine

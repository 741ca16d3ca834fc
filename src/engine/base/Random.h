#pragma once
// The one seeded random service. Integer ranges exclude the maximum, float ranges
// include both ends. PCG32 with our own mappings, so runs repeat across toolchains.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class Random {
public:
    explicit Random(uint64_t initialSeed = 1) { SetSeed(initialSeed); }
    void SetSeed(uint64_t seed);
    uint64_t Seed() const { return seed; }
    // Where the sequence stands, for state hashes.
    uint64_t State() const { return state; }

    uint32_t NextU32();
    int Range(int minInclusive, int maxExclusive);  // min when the range is empty
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]
    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();
    glm::vec3 OnUnitSphere();

private:
    uint64_t state = 0;
    uint64_t inc = 0;
    uint64_t seed = 1;
};

}  // namespace engine

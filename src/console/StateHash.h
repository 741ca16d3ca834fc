#pragma once
// A fingerprint of a running world: clocks, every object's activation and pose in
// hierarchy order, the random sequence and the preference store. Two runs with the same
// seed and inputs give the same value; the golden test keeps one.
#include <cstdint>

namespace engine {
class Engine;
}

namespace holdout {

struct StateHash {
    uint64_t value = 0;
    uint64_t objects = 0;
    uint64_t prefs = 0;
};

StateHash HashWorldState(engine::Engine& engine);

}  // namespace holdout

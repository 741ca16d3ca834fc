#pragma once
// The zombie kinds, by their position among the loaded ZombieData records (the index the
// wave table counts): an ordinary walker, a fast runner and the one that explodes.
#include <cstdint>

enum class ZombieKind : int32_t {
    Walker = 0,
    Runner = 1,
    Exploder = 2,
};

inline constexpr int ZOMBIE_KIND_COUNT = 3;

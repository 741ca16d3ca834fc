#pragma once
// What a zombie is doing: walking to and smashing its barrier, hunting the player, dying, or
// standing still over a dead player.
#include <cstdint>

enum class ZombieState : int32_t {
    Smashing = 0,
    Seeking = 1,
    Die = 2,
    PlayerDeath = 3,
};

inline constexpr int ZOMBIE_STATE_COUNT = 4;

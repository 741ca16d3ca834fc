#pragma once
// The currency pieces of the pools: a gold coin (a standing disc) and a diamond (a gem on its
// tip), each spinning about the vertical over a blob shadow, with its CollectibleMagnet.
#include "engine/core/Prefab.h"

class CollectiblePrefab {
public:
    static constexpr float COIN_DIAMETER = 0.35f;
    static constexpr float DIAMOND_SIZE = 0.35f;
    static constexpr float SPIN_DEGREES = 180.0f;  // per game second

    static engine::Prefab Coin();
    static engine::Prefab Diamond();
};

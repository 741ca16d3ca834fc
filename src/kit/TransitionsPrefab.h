#pragma once
// The circular transition's overlay over every canvas of a scene: the opening's scale holder
// and its black bands (Transitions lays them out).
#include "engine/core/Prefab.h"

class TransitionsPrefab {
public:
    static constexpr int SORTING_ORDER = 980;
    static constexpr int ROWS = 64;

    static engine::Prefab Make();
};

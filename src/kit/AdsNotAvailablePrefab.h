#pragma once
// The template of the "no video" notice (Korvane::Ads::AdsNotAvailable): a small panel in
// the middle of the screen, over every other canvas, that pops in.
#include "engine/core/Prefab.h"

class AdsNotAvailablePrefab {
public:
    static constexpr const char* TEXT = "No video available";
    static constexpr int SORTING_ORDER = 900;

    static engine::Prefab Make();
};

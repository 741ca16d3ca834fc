#pragma once
// The look of the local ad network's ads (Korvane::Ads::LocalAdNetwork): a full-screen ad
// over every canvas with its title, a countdown and a close button, and the banner strip at
// the bottom of the screen.
#include "engine/core/Prefab.h"

class AdOverlayPrefab {
public:
    static constexpr int SORTING_ORDER = 950;
    static constexpr int BANNER_SORTING_ORDER = 850;
    static constexpr const char* BANNER_TEXT = "Advertisement";

    static engine::Prefab Make();
    static engine::Prefab MakeBanner();
};

#pragma once
// The looks of the start-up services' overlays: the no-internet cover (over everything, it
// takes every tap until internet is back) and the small "loading ad" card shown before an
// interstitial.
#include "engine/core/Prefab.h"

class ServiceOverlayPrefab {
public:
    static constexpr int NO_INTERNET_SORTING_ORDER = 990;
    static constexpr int LOADING_ADS_SORTING_ORDER = 940;
    static constexpr const char* TITLE = "Title";

    static engine::Prefab MakeNoInternet();
    static engine::Prefab MakeLoadingAds();
};

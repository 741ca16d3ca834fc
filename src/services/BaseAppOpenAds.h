#pragma once
// What every app-open adapter keeps: the three tiers' ad units and the one it tries now.
#include <functional>
#include <string>

#include "services/ICustomAppOpenAds.h"

namespace Korvane::Ads {

class BaseAppOpenAds : public ICustomAppOpenAds {
public:
    std::string appId;
    std::string ID_TIER_1;
    std::string ID_TIER_2;
    std::string ID_TIER_3;
    std::string ID_TEST;
    bool isShowingAd = false;
    int tierIndex = 1;
    bool enableTestAd = false;
    bool initialized = false;
    AppOpenAdClosed appOpenAdClosed;
    std::function<void()> appOpenAdLoaded;
};

}  // namespace Korvane::Ads

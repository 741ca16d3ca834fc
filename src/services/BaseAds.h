#pragma once
// What every ad network adapter keeps: its ids, the pending callbacks, the retry budget and
// the game time from which the next interstitial may show (the capping).
#include <string>

#include "engine/rx/Rx.h"
#include "services/AdsSettings.h"
#include "services/ICustomAds.h"

namespace Korvane::Ads {

class BaseAds : public ICustomAds {
public:
    bool initialized = false;
    InterstitialClosed OnInterstitialClosed;
    CompleteMethod OnRewardVideoCompleteMethod;
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedVideoId;
    BannerPosition bannerPosition = BannerPosition::BOTTOM;
    BannerType bannerType = BannerType::SmartBanner;
    int currentRetryInterstitial = 0;
    int currentRetryRewardedVideo = 0;
    bool autoDisableLoadingInter = true;
    float interstitialReadyTime = 0.0f;
    engine::rx::Subscription obInter;
    int maxRetryCount = 10;
    float interstitialStartLevel = 0.0f;
    bool enableConsent = false;

protected:
    void Start() override { interstitialReadyTime = 0.0f; }
};

}  // namespace Korvane::Ads

#pragma once
// One ad network behind the advertising facade. An adapter is a component beside the
// facade; the facade is the only caller. A rewarded video calls its completion only when
// the reward was earned; an interstitial calls its close action in every case.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/AdsSettings.h"

namespace Korvane::Ads {

using CompleteMethod = std::function<void(bool rewarded)>;
using InterstitialClosed = std::function<void()>;
using DisplayResult = std::function<void(bool shown)>;

class ICustomAds : public engine::Component {
public:
    virtual void InitializeAds(const PlatformSettings& settings, bool enableTestAd, bool enableDebugger,
                               bool enableConsent) = 0;
    virtual void ContinueConsentFlow() = 0;
    virtual bool IsRewardVideoAvailable() = 0;
    virtual bool ShowRewardVideo(CompleteMethod completeMethod, const std::string& placement) = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual bool ShowInterstitial(InterstitialClosed interstitialClosed, const std::string& placement,
                                  bool autoDisableLoading, bool enableLoadingCanvas) = 0;
    virtual bool IsBannerAvailable() = 0;
    virtual void ShowBanner(BannerPosition position, BannerType bannerType, DisplayResult displayResult) = 0;
    virtual void HideBanner() = 0;
};

// One network as the editor data lists it: its adapter, its kind and its per-platform ids.
struct Advertiser {
    engine::Ref<ICustomAds> advertiserScript;
    SupportedAdvertisers advertiser = SupportedAdvertisers::None;
    PlatformSettings advertiserSettings;
};

}  // namespace Korvane::Ads

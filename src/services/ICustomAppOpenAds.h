#pragma once
// One app-open ad network behind AppOpenAdManager; an adapter is a component beside it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "services/AdsSettings.h"

namespace Korvane::Ads {

using AppOpenAdClosed = std::function<void()>;

class ICustomAppOpenAds : public engine::Component {
public:
    virtual void InitializeAds(const std::vector<AppOpenAdvertiserSettings>& appOpenAdvertiserSettings,
                               bool enableTestAd) = 0;
    virtual bool IsAppOpenAdAvailable() = 0;
    virtual void LoadAppOpenAd(std::function<void()> actionLoadDone) = 0;
    // True when the ad went on screen; `appOpenAdClosed` runs when it is dismissed.
    virtual bool ShowAppOpenAd(AppOpenAdClosed appOpenAdClosed) = 0;
};

}  // namespace Korvane::Ads

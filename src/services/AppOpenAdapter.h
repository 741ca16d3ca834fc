#pragma once
// The app-open adapter over the local ad network's app-open format: it loads through the
// three tiers (best first, each failure falls to the next, once per request), holds the ad for
// at most 4 hours, and shows it; on dismissal it raises AppOpenAdMessage{CLOSED} on the
// router, runs the close action and loads the next. Real time; no bus events.
#include <functional>
#include <string>

#include "services/BaseAppOpenAds.h"

namespace Korvane::Ads {

class LocalAdNetwork;

class AppOpenAdapter : public BaseAppOpenAds {
public:
    static constexpr const char* TEST_AD_UNIT = "local-aoa-test";
    static constexpr const char* PLACEMENT = "App_Open";
    static constexpr double MAX_AGE_SECONDS = 4.0 * 3600.0;
    static constexpr int TIER_COUNT = 3;

    bool ad = false;
    // UTC seconds of the last successful load.
    double loadTime = 0.0;

    void InitializeAds(const std::vector<AppOpenAdvertiserSettings>& settings, bool enableTest) override;
    bool IsAppOpenAdAvailable() override;
    void LoadAppOpenAd(std::function<void()> actionLoadDone) override;
    bool ShowAppOpenAd(AppOpenAdClosed closed) override;

    static double NowUtc();

private:
    const std::string& TierId() const;
    void Request();
    void OnLoaded();
    void OnLoadFailed(int code, const std::string& description);
    void OnDismissed();
    void OnPresentFailed(int code, const std::string& description);

    bool started = false;
    bool loading = false;
};

}  // namespace Korvane::Ads

#pragma once
// The app-open ads: made beside this object as AppOpenAdapter (advertiser type 1), shown at
// the start-up's end and when the application comes back from the background. With app-open
// ads switched off in the start-up settings a show request just runs its close action.
// Persistent (kept across scene loads). Hears and raises no bus events; real time.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Rx.h"
#include "foundation/korvane/Singleton.h"
#include "services/AdsSettings.h"
#include "services/ICustomAppOpenAds.h"

namespace Korvane::Ads {

struct AppOpenAdvertiser {
    engine::Ref<ICustomAppOpenAds> advertiserScript;
    std::vector<AppOpenAdvertiserSettings> appOpenAdvertiserSettings;
};

class AppOpenAdManager : public Korvane::Singleton<AppOpenAdManager> {
public:
    static constexpr float LOADING_SHOW_AFTER = 5.0f;
    static constexpr float LOADING_CHECK_PERIOD = 0.5f;

    bool isTestAds = false;
    SupportedAdvertisers typeAdvertiser = SupportedAdvertisers::AppOpenNetwork;
    std::vector<AppOpenAdvertiserSettings> appOpenAdvertiserSettings;
    bool ResumeFromAds = false;
    bool initialized = false;
    AppOpenAdvertiser advertiser;
    engine::Ref<ICustomAppOpenAds> selectedAdvertiser;
    int countLoadAOA = 0;
    engine::rx::Subscription timer;
    bool didShowAoALoadingTime = false;
    float lastCheck = 0.0f;

    // Once; the start-up sequence calls it.
    void Initialize();
    bool IsAppOpenAdAvailable();
    bool ShowAppOpenAd(AppOpenAdClosed appOpenAdClosed);
    // Called on each loading-progress report of a splash loader: past 5 s of game time, at most
    // every 0.5 s, shows a loaded ad once.
    void ShowAOAIfLoadedInLoadingTime();

    int ShownCount() const { return shown; }

protected:
    void OnApplicationPause(bool paused) override;

private:
    int shown = 0;
};

}  // namespace Korvane::Ads

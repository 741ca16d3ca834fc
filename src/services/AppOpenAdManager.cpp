/*
 * Decides when an app-open ad may appear and leaves loading and showing to an adapter component.
 * Initialize picks the settings and the adapter and must run first, as the availability and show
 * paths check `initialized`. Shows come from a direct request, from polling during loading, or
 * from the application's return to the foreground, and all pass through ShowAppOpenAd.
 */
#include "services/AppOpenAdManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "services/AppOpenAdapter.h"
#include "services/SdkAutoInitializer.h"

namespace Korvane::Ads {
namespace {

bool AppOpenAdsEnabled() {
    // With no start-up settings object the ads count as enabled.
    return !Korvane::SdkAutoInitializer::IsExist() || Korvane::SdkAutoInitializer::Instance()->enableAppOpenAd;
}

}  // namespace

void AppOpenAdManager::Initialize() {
    if (initialized) return;
    std::vector<AppOpenAdvertiserSettings> chosen;
    // Only the first Android entry is used. Without one, `chosen` stays empty and the adapter is
    // still started with no settings.
    for (const AppOpenAdvertiserSettings& s : appOpenAdvertiserSettings)
        if (s.platform == SupportedPlatforms::Android) {
            chosen.push_back(s);
            break;
        }
    switch (typeAdvertiser) {
        case SupportedAdvertisers::AppOpenNetwork: {
            auto* adapter = GetGameObject().AddComponent<AppOpenAdapter>();
            advertiser = {adapter, chosen};
            break;
        }
        // Leaves the adapter reference empty: `initialized` still becomes true, but no ad is ever
        // available and enabled show requests return false.
        case SupportedAdvertisers::MediationPartner: advertiser = AppOpenAdvertiser{}; break;
        default: engine::Log::Warning("AppOpenAdManager: the advertiser type is not supported"); break;
    }
    selectedAdvertiser = advertiser.advertiserScript;
    if (ICustomAppOpenAds* adapter = selectedAdvertiser.Get()) adapter->InitializeAds(chosen, isTestAds);
    initialized = true;
}

bool AppOpenAdManager::IsAppOpenAdAvailable() {
    ICustomAppOpenAds* adapter = selectedAdvertiser.Get();
    return initialized && adapter && adapter->IsAppOpenAdAvailable();
}

bool AppOpenAdManager::ShowAppOpenAd(AppOpenAdClosed appOpenAdClosed) {
    if (!AppOpenAdsEnabled()) {
        // Reports success and runs the close action at once, so a caller waiting for the ad to
        // close carries on. `shown` is not raised.
        if (appOpenAdClosed) appOpenAdClosed();
        return true;
    }
    ICustomAppOpenAds* adapter = selectedAdvertiser.Get();
    if (!initialized || !adapter) return false;
    engine::Log::Message("AOA loaded from AppOpenAdapter");
    const bool ok = adapter->ShowAppOpenAd(std::move(appOpenAdClosed));
    if (ok) ++shown;
    return ok;
}

void AppOpenAdManager::ShowAOAIfLoadedInLoadingTime() {
    const float now = engine::Time::GameTime();
    if (now <= LOADING_SHOW_AFTER || didShowAoALoadingTime) return;
    // After a check at 5.2 s the next comes at 5.7 s at the earliest. A failed try leaves the flag
    // false, so polling goes on until a show succeeds.
    if (now - lastCheck < LOADING_CHECK_PERIOD) return;
    lastCheck = now;
    ++countLoadAOA;
    didShowAoALoadingTime = IsAppOpenAdAvailable() && ShowAppOpenAd({});
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
    if (paused || !AppOpenAdsEnabled() || !initialized) return;
    // Back from a full-screen ad of our own: that was not a return to the game.
    if (ResumeFromAds) {
        // The flag covers one return only; the next one may show an ad again.
        ResumeFromAds = false;
        return;
    }
    if (IsAppOpenAdAvailable()) ShowAppOpenAd({});
}

}  // namespace Korvane::Ads

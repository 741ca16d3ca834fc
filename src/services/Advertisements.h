#pragma once
// The one entry to advertising: rewarded videos, interstitials and the banner go through
// here to the chosen network adapter (MediationAdsAdapter over the local ad network, made
// beside the facade by Initialize). Nothing fails towards a caller: with ads switched off
// a reward is granted at once; without an adapter or a loaded video a rewarded video shows
// the "no video" notice and never calls back, and an interstitial calls its close action.
// The interstitial waits for the remote start level (RemoteConfigManager).
// Persistent (kept across scene loads). Hears and raises no bus events; the notice runs on
// real time.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Rx.h"
#include "foundation/korvane/Singleton.h"
#include "services/AdsSettings.h"
#include "services/ICustomAds.h"

namespace Korvane::Ads {

class Advertisements : public Korvane::Singleton<Advertisements> {
public:
    static constexpr const char* CAN_SHOW_CONSENT = "CAN_SHOW_CONSENT";

    bool initialized = false;
    bool isTestAds = false;
    bool enableConsentFlow = false;
    bool enableDebugger = false;
    SupportedAdvertisers typeAdvertiser = SupportedAdvertisers::Mediation;
    std::vector<Advertiser> advertisers;
    Advertiser advertiser;
    engine::rx::Subscription obInter;
    engine::Ref<ICustomAds> selectedAdvertiser;
    bool hideBanners = false;

    // Once; the start-up sequence calls it.
    void Initialize();
    // The consent dialog calls it once the player answered.
    void ContinueConsentFlow();
    // True when a video was shown; `completeMethod` runs only when the reward is granted.
    bool ShowRewardedVideo(CompleteMethod completeMethod, const std::string& placement);
    // True when an interstitial was shown; `interstitialClosed` runs in every case.
    bool ShowInterstitial(InterstitialClosed interstitialClosed, const std::string& placement,
                          bool autoDisableLoading = true, bool enableLoadingCanvas = true);
    bool IsRewardVideoAvailable();
    bool IsInterstitialAvailable();
    void ShowBanner(BannerPosition position, BannerType bannerType);
    void HideBanner();

    // Whether the start-up settings switch ads on (SdkAutoInitializer's `enableAds`; on when
    // there is no start-up). A hook set here answers instead (tests); belongs to the engine boot.
    static void SetAdsEnabledHook(std::function<bool()> hook);
    static bool AdsEnabled();

    // The chosen adapter's type name, "" without one.
    std::string AdapterName() const;
    // What was last asked, for the console and tests: "rewarded", "interstitial" or "".
    const std::string& LastRequestKind() const { return lastRequestKind; }
    const std::string& LastPlacement() const { return lastPlacement; }
    int RewardedRequests() const { return rewardedRequests; }
    int InterstitialRequests() const { return interstitialRequests; }

private:
    void ContinueInitialization();
    void NoteRequest(const char* kind, const std::string& placement);

    std::string lastRequestKind;
    std::string lastPlacement;
    int rewardedRequests = 0;
    int interstitialRequests = 0;
};

}  // namespace Korvane::Ads

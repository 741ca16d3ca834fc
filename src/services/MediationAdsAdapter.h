#pragma once
// The mediation adapter over the local ad network (LocalAdNetwork stands where the SDK
// would): it starts the network after consent, keeps an interstitial and a rewarded video
// loading with a bounded retry, shows them with the game paused (time scale 0 until they
// end, then as it was), holds interstitials back for the remote capping time after each one, keeps the banner
// loading on its own, and reports each impression's revenue to analytics.
// A rewarded video calls its completion only when the reward was earned; an interstitial
// calls its close action once it is gone, shown or not. Real time; no bus events.
#include <cstdint>
#include <functional>
#include <string>

#include "services/BaseAds.h"
#include "services/LocalAdNetwork.h"

namespace Korvane::Ads {

class MediationAdsAdapter : public BaseAds {
public:
    static constexpr const char* ID_TEST_APP = "local-tst";
    static constexpr const char* ACCEPT_CONSENT = "ACCEPT_CONSENT";
    static constexpr float INIT_DELAY = 1.0f;
    static constexpr float INTERSTITIAL_SHOW_DELAY = 0.5f;
    static constexpr float INTERSTITIAL_CLOSE_DELAY = 1.0f;
    static constexpr float BANNER_RETRY_DELAY = 1.0f;

    bool bannerLoaded = false;
    float reloadTime = 2.0f;
    bool rewardedVideoCompleted = false;
    bool directedForChildren = true;
    bool enableDebugger = false;
    std::string appKey;
    bool isInitedInterstitial = false;
    bool isInitedRewardVideo = false;

    void InitializeAds(const PlatformSettings& settings, bool enableTestAd, bool enableDebuggerOn,
                       bool enableConsentOn) override;
    void ContinueConsentFlow() override;
    bool IsRewardVideoAvailable() override;
    bool ShowRewardVideo(CompleteMethod completeMethod, const std::string& placement) override;
    bool IsInterstitialAvailable() override;
    bool ShowInterstitial(InterstitialClosed interstitialClosed, const std::string& placement, bool autoDisableLoading,
                          bool enableLoadingCanvas) override;
    bool IsBannerAvailable() override;
    void ShowBanner(BannerPosition position, BannerType type, DisplayResult displayResult) override;
    void HideBanner() override;

    // Shows the consent dialog (the interface owns it; the program sets this at boot).
    // Without it an unanswered consent is taken as refused, so ads still start.
    static void SetConsentDialogHook(std::function<void()> hook);

    // The game time before which no interstitial shows; 0 until one has closed.
    float InterstitialReadyTime() const { return interstitialReadyTime; }

    void Update() override;

protected:
    void OnApplicationFocus(bool focused) override;

private:
    LocalAdNetwork* Network();
    void StartNetwork(const int64_t&);
    void OnNetworkReady();
    void SetUpInterstitial();
    void SetUpRewardedVideo();
    void LoadBanner(const int64_t&);
    void LoadInterstitial(const int64_t&);
    void LoadRewarded(const int64_t&);
    void RetryInterstitial();

    void OnInterstitialShowTimer(const int64_t&);
    void OnInterstitialAdClosed();
    void OnInterstitialGone(const int64_t&);
    void OnInterstitialLoadFailed(int code, const std::string& description);
    void OnInterstitialShowFailed(int code, const std::string& description);
    void OnRewarded();
    void OnRewardedClosed();
    void OnRewardedShowFailed(int code, const std::string& description);
    void OnRewardedLoadFailed(int code, const std::string& description);
    void OnBannerLoadFailed(int code, const std::string& description);
    void OnImpression(const LocalAdNetwork::Impression& impression);
    // The clock stands still while an ad is on screen; afterwards it runs as it did before
    // (a game paused behind an offer's panel stays paused).
    void HoldClock();
    void ReleaseClock();

    bool initializing = false;
    bool clockHeld = false;
    float heldScale = 1.0f;
    bool consentGiven = false;
    bool rewardDue = false;
    std::string pendingPlacement;
    engine::rx::Subscription initTimer, interClosedTimer, interRetry, rewardRetry, bannerRetry;
};

}  // namespace Korvane::Ads

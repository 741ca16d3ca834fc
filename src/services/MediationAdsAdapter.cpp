/*
 * Brings the local ad network up and then reacts to it. Start-up runs from InitializeAds, by way
 * of a consent answer when one is needed, to a delayed StartNetwork and then OnNetworkReady, which
 * sets the listeners and asks for the first ads. From there control comes back through listener
 * callbacks and one-shot timers, and a failed load leads to a timer that loads again. The show
 * methods park the caller's callback in a member until the network reports how the ad ended. Both
 * full-screen formats share one clock hold, so each path that ends an ad has to release it.
 */
#include "services/MediationAdsAdapter.h"

#include "engine/base/Log.h"
#include "engine/store/Prefs.h"
#include "engine/time/Time.h"
#include "services/AdsNotAvailable.h"
#include "services/AnalyticsManager.h"
#include "services/EngineScoped.h"
#include "services/LoadingAdsCanvas.h"
#include "services/RemoteConfigManager.h"

namespace Korvane::Ads {
namespace {

constexpr const char* NAME = "MediationAdsAdapter";

// Hands out a reference, so the setter and InitializeAds work on the same stored function. Until
// something is set it is empty and tests false.
std::function<void()>& ConsentDialogHook() {
    static EngineScoped<std::function<void()>> hook;
    return hook.Get();
}

// Code 509 with the text "no fill" becomes "509-no fill".
std::string Error(int code, const std::string& description) { return std::to_string(code) + "-" + description; }

}  // namespace

void MediationAdsAdapter::SetConsentDialogHook(std::function<void()> hook) { ConsentDialogHook() = std::move(hook); }

LocalAdNetwork* MediationAdsAdapter::Network() { return LocalAdNetwork::Instance(); }

void MediationAdsAdapter::InitializeAds(const PlatformSettings& settings, bool enableTestAd, bool enableDebuggerOn,
                                        bool enableConsentOn) {
    // The second flag covers the wait for consent and the start delay, when initialized is still
    // false. It is cleared only in OnNetworkReady.
    if (initialized || initializing) return;
    initializing = true;
    engine::Log::Message(std::string(NAME) + ": start initialising");
    enableDebugger = enableDebuggerOn;
    // The first Android entry wins. With no such entry the key and the ids keep the values they
    // had.
    for (const AdvertiserSettings& s : settings) {
        if (s.platform != SupportedPlatforms::Android) continue;
        appKey = s.appId;
        bannerId = s.idBanner;
        interstitialId = s.idInterstitial;
        rewardedVideoId = s.idRewarded;
        break;
    }
    // Comes after the loop so that it overrides the configured key. The ad unit ids stay as
    // configured.
    if (enableTestAd) appKey = ID_TEST_APP;
    enableConsent = enableConsentOn;
    if (enableConsent) {
        // The default of -1 marks a question not yet answered. A stored 0 is a refusal and
        // anything above 0 is consent.
        const int stored = engine::Prefs::GetInt(ACCEPT_CONSENT, -1);
        if (stored < 0) {
            if (const std::function<void()>& dialog = ConsentDialogHook()) {
                dialog();  // the dialog answers through ContinueConsentFlow
                // Leaves initializing set and no timer running, which is the state
                // ContinueConsentFlow looks for.
                return;
            }
            engine::Log::Warning(std::string(NAME) + ": no consent dialog to ask; ads start without consent");
        }
        // Also reached with -1 when there is no dialog, and that counts as refused.
        consentGiven = stored > 0;
    }
    initTimer = engine::rx::Timer(INIT_DELAY, true)
                    .Subscribe(engine::Delegate<void(const int64_t&)>::Bind(this, &MediationAdsAdapter::StartNetwork));
}

void MediationAdsAdapter::ContinueConsentFlow() {
    // Goes on only while a start is waiting for its answer. A start timer that is still pending
    // ends the call here, so a repeated answer cannot schedule a second start.
    if (initialized || !initializing || !initTimer.IsDisposed()) return;
    // The dialog must store its answer before calling this, because a missing value reads as a
    // refusal.
    consentGiven = engine::Prefs::GetInt(ACCEPT_CONSENT, -1) > 0;
    initTimer = engine::rx::Timer(INIT_DELAY, true)
                    .Subscribe(engine::Delegate<void(const int64_t&)>::Bind(this, &MediationAdsAdapter::StartNetwork));
}

void MediationAdsAdapter::StartNetwork(const int64_t&) {
    LocalAdNetwork* network = Network();
    if (!network) return;
    if (enableDebugger) engine::Log::Message(std::string(NAME) + ": local network " + network->Settings().network);
    if (enableConsent) engine::Log::Message(std::string(NAME) + ": consent " + (consentGiven ? "given" : "refused"));
    // The callback may arrive after this adapter is gone. The Ref is therefore tested on each call
    // instead of capturing a bare this, and the other listeners do the same.
    engine::Ref<MediationAdsAdapter> self(this);
    network->Init(appKey, [self] {
        if (MediationAdsAdapter* a = self.Get()) a->OnNetworkReady();
    });
}

void MediationAdsAdapter::OnNetworkReady() {
    LocalAdNetwork* network = Network();
    if (!network) return;
    engine::Ref<MediationAdsAdapter> self(this);
    const auto impression = [self](const LocalAdNetwork::Impression& i) {
        if (MediationAdsAdapter* a = self.Get()) a->OnImpression(i);
    };
    LocalAdNetwork::Listener banner;
    banner.onLoaded = [self] {
        if (MediationAdsAdapter* a = self.Get()) a->bannerLoaded = true;
    };
    banner.onLoadFailed = [self](int code, const std::string& d) {
        if (MediationAdsAdapter* a = self.Get()) a->OnBannerLoadFailed(code, d);
    };
    banner.onImpression = impression;
    // The listener goes in before the load is asked for, so that no answer can be missed.
    network->SetListener(AdFormat::Banner, std::move(banner));
    LoadBanner(0);
    SetUpInterstitial();
    SetUpRewardedVideo();
    // Both availability checks require this flag, so no full-screen ad can be shown before the
    // listeners are in place.
    initialized = true;
    initializing = false;
    engine::Log::Message(std::string(NAME) + " Init Complete: ");
}

void MediationAdsAdapter::SetUpInterstitial() {
    // The listener is set once. A later call skips to the load at the end.
    if (!isInitedInterstitial) {
        isInitedInterstitial = true;
        engine::Ref<MediationAdsAdapter> self(this);
        LocalAdNetwork::Listener l;
        l.onLoaded = [self] {
            // A successful load clears the count, so the retry limit applies to failures in a row
            // and not to the whole session.
            if (MediationAdsAdapter* a = self.Get()) a->currentRetryInterstitial = 0;
        };
        l.onLoadFailed = [self](int code, const std::string& d) {
            if (MediationAdsAdapter* a = self.Get()) a->OnInterstitialLoadFailed(code, d);
        };
        l.onShown = [self] {
            if (MediationAdsAdapter* a = self.Get()) a->currentRetryInterstitial = 0;
        };
        l.onShowFailed = [self](int code, const std::string& d) {
            if (MediationAdsAdapter* a = self.Get()) a->OnInterstitialShowFailed(code, d);
        };
        l.onClosed = [self] {
            if (MediationAdsAdapter* a = self.Get()) a->OnInterstitialAdClosed();
        };
        l.onImpression = [self](const LocalAdNetwork::Impression& i) {
            if (MediationAdsAdapter* a = self.Get()) a->OnImpression(i);
        };
        if (LocalAdNetwork* network = Network()) network->SetListener(AdFormat::Interstitial, std::move(l));
    }
    LoadInterstitial(0);
}

void MediationAdsAdapter::SetUpRewardedVideo() {
    // Built like the interstitial set-up, with onRewarded added. There is no onShown here, so only
    // a load clears this retry count.
    if (!isInitedRewardVideo) {
        isInitedRewardVideo = true;
        engine::Ref<MediationAdsAdapter> self(this);
        LocalAdNetwork::Listener l;
        l.onLoaded = [self] {
            if (MediationAdsAdapter* a = self.Get()) a->currentRetryRewardedVideo = 0;
        };
        l.onLoadFailed = [self](int code, const std::string& d) {
            if (MediationAdsAdapter* a = self.Get()) a->OnRewardedLoadFailed(code, d);
        };
        l.onShowFailed = [self](int code, const std::string& d) {
            if (MediationAdsAdapter* a = self.Get()) a->OnRewardedShowFailed(code, d);
        };
        l.onRewarded = [self] {
            if (MediationAdsAdapter* a = self.Get()) a->OnRewarded();
        };
        l.onClosed = [self] {
            if (MediationAdsAdapter* a = self.Get()) a->OnRewardedClosed();
        };
        l.onImpression = [self](const LocalAdNetwork::Impression& i) {
            if (MediationAdsAdapter* a = self.Get()) a->OnImpression(i);
        };
        if (LocalAdNetwork* network = Network()) network->SetListener(AdFormat::Rewarded, std::move(l));
    }
    LoadRewarded(0);
}

// The three load methods take a number they ignore, because a timer's delegate passes one. Direct
// callers give 0.
void MediationAdsAdapter::LoadBanner(const int64_t&) {
    if (LocalAdNetwork* network = Network()) network->Load(AdFormat::Banner);
}
void MediationAdsAdapter::LoadInterstitial(const int64_t&) {
    if (LocalAdNetwork* network = Network()) network->Load(AdFormat::Interstitial);
}
void MediationAdsAdapter::LoadRewarded(const int64_t&) {
    if (LocalAdNetwork* network = Network()) network->Load(AdFormat::Rewarded);
}

// ---- interstitials

bool MediationAdsAdapter::IsInterstitialAvailable() {
    LocalAdNetwork* network = Network();
    // The capping time is part of availability. An interstitial closed at game time 100 with a
    // capping of 30 keeps this false until 130, even when the next ad is already held.
    return initialized && network && network->IsReady(AdFormat::Interstitial) &&
           interstitialReadyTime <= engine::Time::GameTime();
}

bool MediationAdsAdapter::ShowInterstitial(InterstitialClosed interstitialClosed, const std::string& placement,
                                           bool autoDisableLoading, bool enableLoadingCanvas) {
    if (!IsInterstitialAvailable()) {
        engine::Log::Message("Interstitial not available or not ready Capping-Time");
        // A refusal runs the close action before returning false. A caller that also moves on when
        // it sees false would move on twice.
        if (interstitialClosed) interstitialClosed();
        // Does nothing if the refusal came from the capping time alone, since an ad is then
        // already held.
        LoadInterstitial(0);
        return false;
    }
    OnInterstitialClosed = std::move(interstitialClosed);
    autoDisableLoadingInter = autoDisableLoading;
    if (enableLoadingCanvas) LoadingAdsCanvas::Instance()->ShowLoading();
    pendingPlacement = placement;
    // Only one delayed show can be pending. Another accepted call within the half second restarts
    // the wait with its own placement.
    obInter.Dispose();
    obInter =
        engine::rx::Timer(INTERSTITIAL_SHOW_DELAY, true)
            .Subscribe(engine::Delegate<void(const int64_t&)>::Bind(this, &MediationAdsAdapter::OnInterstitialShowTimer));
    // True means the show is scheduled. It can still fail when the timer fires, and the close
    // action runs then too.
    return true;
}

void MediationAdsAdapter::OnInterstitialShowTimer(const int64_t&) {
    LocalAdNetwork* network = Network();
    // Shown or failed, the network answers through the listener.
    if (!network || !network->Show(AdFormat::Interstitial, pendingPlacement)) {
        // Without a network no listener will report the failure, so it is raised here. Otherwise
        // the close action would never run and the loading canvas would stay up.
        if (!network) OnInterstitialShowFailed(LocalAdNetwork::ERROR_NOT_READY, "no network");
        return;
    }
    // The clock stops only once the network has accepted the show, so the delay before it leaves
    // the game's time scale alone.
    HoldClock();
}

void MediationAdsAdapter::OnInterstitialAdClosed() {
    ReleaseClock();
    // Capping counts from the close, not from the moment the ad was shown.
    interstitialReadyTime = engine::Time::GameTime() + static_cast<float>(RemoteConfigManager::interstitialCappingTime);
    interClosedTimer.Dispose();
    interClosedTimer =
        engine::rx::Timer(INTERSTITIAL_CLOSE_DELAY, true)
            .Subscribe(engine::Delegate<void(const int64_t&)>::Bind(this, &MediationAdsAdapter::OnInterstitialGone));
}

void MediationAdsAdapter::OnInterstitialGone(const int64_t&) {
    // Moved out and cleared before the call, because the close action may ask for another
    // interstitial and store a new callback. Clearing afterwards would wipe that one.
    InterstitialClosed closed = std::move(OnInterstitialClosed);
    OnInterstitialClosed = nullptr;
    if (closed) closed();
    LoadInterstitial(0);
    // When the caller turned automatic hiding off, the canvas stays up after the ad and is the
    // caller's to hide.
    if (autoDisableLoadingInter && LoadingAdsCanvas::IsExist()) LoadingAdsCanvas::Instance()->HideLoading();
}

void MediationAdsAdapter::RetryInterstitial() {
    // With a limit of 3, three failures in a row each schedule a reload and the fourth schedules
    // none. Loading then resumes on a refused show or when the application regains focus.
    if (currentRetryInterstitial >= maxRetryCount) return;
    ++currentRetryInterstitial;
    engine::Log::Message(std::string(NAME) + " Interstitial retry " + std::to_string(currentRetryInterstitial));
    interRetry.Dispose();
    interRetry = engine::rx::Timer(reloadTime, true)
                     .Subscribe(engine::Delegate<void(const int64_t&)>::Bind(this, &MediationAdsAdapter::LoadInterstitial));
}

void MediationAdsAdapter::OnInterstitialLoadFailed(int code, const std::string& description) {
    engine::Log::Message(std::string(NAME) + " Interstitial Failed To Load " + Error(code, description));
    RetryInterstitial();
}

void MediationAdsAdapter::OnInterstitialShowFailed(int code, const std::string& description) {
    engine::Log::Message(std::string(NAME) + " Interstitial Failed To Show " + Error(code, description));
    // Does nothing when the show failed before the clock was held.
    ReleaseClock();
    // Hidden whatever the caller chose for automatic hiding, since no ad will follow.
    if (LoadingAdsCanvas::IsExist()) LoadingAdsCanvas::Instance()->HideLoading();
    // The caller waits for its close action to go on (a replay, the next level): a failed
    // show closes too.
    InterstitialClosed closed = std::move(OnInterstitialClosed);
    OnInterstitialClosed = nullptr;
    if (closed) closed();
    RetryInterstitial();
}

void MediationAdsAdapter::OnApplicationFocus(bool focused) {
    // A count at the limit means the retries have run out. Each return to the application then
    // gives one more attempt, and if that fails the count stays put and no timer starts.
    if (focused && initialized && !IsInterstitialAvailable() && currentRetryInterstitial == maxRetryCount)
        LoadInterstitial(0);
}

void MediationAdsAdapter::HoldClock() {
    // Only the first hold saves the scale. A second one would save the 0 set below, and the
    // release would leave the game frozen.
    if (!clockHeld) heldScale = engine::Time::TimeScale();
    clockHeld = true;
    engine::Time::SetTimeScale(0.0f);
}

void MediationAdsAdapter::ReleaseClock() {
    // An earned reward and the close after it both release. The second must not overwrite a scale
    // the game has set in between.
    if (!clockHeld) return;  // nothing on screen held it: the clock is as the game left it
    clockHeld = false;
    engine::Time::SetTimeScale(heldScale);
}

// ---- rewarded videos

bool MediationAdsAdapter::IsRewardVideoAvailable() {
    LocalAdNetwork* network = Network();
    return initialized && network && network->IsReady(AdFormat::Rewarded);
}

bool MediationAdsAdapter::ShowRewardVideo(CompleteMethod completeMethod, const std::string& placement) {
    if (!IsRewardVideoAvailable()) {
        if (AdsNotAvailable* notice = AdsNotAvailable::Instance()) notice->Show();
        // The completion is not called on this path. The return value is the only answer.
        return false;
    }
    OnRewardVideoCompleteMethod = std::move(completeMethod);
    rewardedVideoCompleted = false;
    // Held before the show, so that a failure reported from inside Show finds a hold to release.
    HoldClock();
    if (!Network()->Show(AdFormat::Rewarded, placement)) return false;  // the failure path restored the clock
    return true;
}

void MediationAdsAdapter::OnRewarded() {
    engine::Log::Message(std::string(NAME) + ": reward earned (1)");
    ReleaseClock();
    rewardDue = true;  // handed over on the next frame
}

void MediationAdsAdapter::Update() {
    if (!rewardDue) return;
    // Cleared before the completion runs, so each earned reward is handed over once.
    rewardDue = false;
    rewardedVideoCompleted = true;
    // Taken out first for the same reason as the interstitial's close action: the completion may
    // start another video and store its own.
    CompleteMethod complete = std::move(OnRewardVideoCompleteMethod);
    OnRewardVideoCompleteMethod = nullptr;
    if (complete) complete(true);
    engine::Log::Message(std::string(NAME) + ": rewarded video completed");
}

void MediationAdsAdapter::OnRewardedClosed() {
    // The close can arrive in the same frame as the reward, before Update has run. The due flag
    // then keeps the completion alive for Update.
    ReleaseClock();
    // Closed early: the completion is dropped, never called.
    if (!rewardDue) OnRewardVideoCompleteMethod = nullptr;
    LoadRewarded(0);
}

void MediationAdsAdapter::OnRewardedShowFailed(int code, const std::string& description) {
    engine::Log::Message(std::string(NAME) + " Rewarded Video Failed To Show " + Error(code, description));
    ReleaseClock();
    // Unlike a failed interstitial, a failed video drops its callback without calling it, so the
    // caller never sees a completion for an ad that did not run.
    OnRewardVideoCompleteMethod = nullptr;
    LoadRewarded(0);
}

void MediationAdsAdapter::OnRewardedLoadFailed(int code, const std::string& description) {
    engine::Log::Message(std::string(NAME) + " Rewarded Video Failed To Load " + Error(code, description));
    // The same limit on failures in a row as for interstitials, with its own counter and timer.
    if (currentRetryRewardedVideo >= maxRetryCount) return;
    ++currentRetryRewardedVideo;
    rewardRetry.Dispose();
    rewardRetry = engine::rx::Timer(reloadTime, true)
                      .Subscribe(engine::Delegate<void(const int64_t&)>::Bind(this, &MediationAdsAdapter::LoadRewarded));
}

// ---- banner

bool MediationAdsAdapter::IsBannerAvailable() { return bannerLoaded; }

void MediationAdsAdapter::ShowBanner(BannerPosition position, BannerType, DisplayResult) {
    // Always a smart banner; the local network draws it at the bottom.
    bannerPosition = position;
    bannerType = BannerType::SmartBanner;
    LocalAdNetwork* network = Network();
    if (!network) return;
    // Before initialisation this is the only effect on the network, and the load in OnNetworkReady
    // brings the banner.
    network->SetBannerHidden(false);
    if (bannerLoaded) {
        // A held banner would make the load below do nothing, so it is dropped first. Each call
        // after start-up thus fetches a fresh one.
        network->DestroyBanner();
        bannerLoaded = false;
    }
    if (initialized) LoadBanner(0);
}

void MediationAdsAdapter::HideBanner() {
    // The loaded banner is kept, so IsBannerAvailable still answers true while it is hidden.
    if (LocalAdNetwork* network = Network()) network->SetBannerHidden(true);
}

void MediationAdsAdapter::OnBannerLoadFailed(int code, const std::string& description) {
    engine::Log::Message(std::string(NAME) + " Banner Failed To Load " + Error(code, description));
    bannerLoaded = false;
    bannerPosition = BannerPosition::BOTTOM;
    bannerRetry.Dispose();
    // No counter here: a banner that keeps failing is asked for again after each delay, without
    // end.
    bannerRetry = engine::rx::Timer(BANNER_RETRY_DELAY, true)
                      .Subscribe(engine::Delegate<void(const int64_t&)>::Bind(this, &MediationAdsAdapter::LoadBanner));
}

// ---- revenue

void MediationAdsAdapter::OnImpression(const LocalAdNetwork::Impression& i) {
    engine::Log::Message(std::string(NAME) + ": impression " + i.adFormat + " " + i.auctionId + " " +
                         std::to_string(i.revenue) + " USD");
    // The order differs from the struct's fields, with revenue ahead of placement. Placement,
    // country and format are all text, so a swap among them would still compile.
    AnalyticsManager::LogEventAdImpression(i.adSource, i.auctionId, i.revenue, i.placement, i.countryCode, i.adFormat);
}

}  // namespace Korvane::Ads

/*
 * Brings the services up in a fixed order while a timed bar runs and the game scene loads behind
 * it, then opens that scene once. Sequence is a routine that starts a service, waits for its ready
 * flag and records the step; the scene's operation is kept in load with activation held until
 * Finish releases it. Paths through an app-open ad, a failed show or no ad at all meet in Finish.
 * StartServicesAtOnce is the other way in, and sequenceTaken lets only the first of the two run
 * when it comes before Start. Update checks the connection independently of both.
 */
#include "services/SdkAutoInitializer.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "services/Advertisements.h"
#include "services/AnalyticsServiceManager.h"
#include "services/AppOpenAdManager.h"
#include "services/AppTrackingTransparency.h"
#include "services/ApplicationStart.h"
#include "services/AttributionManager.h"
#include "services/InternetNotAvailable.h"
#include "services/LocalAdNetwork.h"
#include "services/RemoteConfigManager.h"

namespace Korvane {

// Fills only lists that are still empty, so settings given beforehand stand and a second call adds
// nothing. It has to run before the ad services' Initialize calls, which is where both callers
// place it.
void SdkAutoInitializer::ConfigureAds() {
    const Ads::AdNetworkSettings& s = Ads::LocalAdNetwork::DefaultSettings();
    if (Ads::Advertisements* ads = Ads::Advertisements::Instance(); ads && ads->advertisers.empty()) {
        Ads::Advertiser mediation;
        mediation.advertiser = Ads::SupportedAdvertisers::Mediation;
        mediation.advertiserSettings.push_back(
            {Ads::SupportedPlatforms::Android, s.appId, s.idBanner, s.idInterstitial, s.idRewarded});
        ads->advertisers = {mediation};
    }
    if (Ads::AppOpenAdManager* aoa = Ads::AppOpenAdManager::Instance();
        aoa && aoa->appOpenAdvertiserSettings.empty())
        aoa->appOpenAdvertiserSettings.push_back({Ads::SupportedPlatforms::Android, s.appOpenAppId,
                                                  s.appOpenTiers[0], s.appOpenTiers[1], s.appOpenTiers[2]});
}

// Call it before Start: setting sequenceTaken is what makes Start return without launching the
// routine. The bar and finished are set to their end values so that readers see a completed
// start-up.
void SdkAutoInitializer::StartServicesAtOnce() {
    sequenceTaken = true;
    if (enableAppTrackingTransparency) AppTrackingTransparency::Instance()->Initialize();
    if (AttributionManager* attribution = AttributionManager::Instance()) attribution->Initialize();
    if (enableAnalyticsService) AnalyticsServiceManager::Instance()->Initialize();
    if (enableAppOpenAd || enableAds) ConfigureAds();
    if (enableAppOpenAd) Ads::AppOpenAdManager::Instance()->Initialize();
    if (enableAds) {
        Ads::Advertisements* ads = Ads::Advertisements::Instance();
        ads->Initialize();
        ads->ShowBanner(Ads::BannerPosition::BOTTOM, Ads::BannerType::SmartBanner);
    }
    barDone = true;
    progress = 1.0f;
    finished = true;
}

void SdkAutoInitializer::Start() {
    if (sequenceTaken) return;
    sequenceTaken = true;
    engine::StartRoutine(*this, Sequence());
}

void SdkAutoInitializer::Update() {
    // The watch runs for the whole run, whichever way the game was opened.
    untilInternetCheck -= engine::Time::UnscaledDeltaTime();
    if (untilInternetCheck > 0.0f) return;
    // Adding the period rather than assigning it carries the overshoot over: at -0.1 the next wait
    // is 1.9 s, which keeps the average at 2 s. After a very long frame the value can stay below
    // zero, and the check then repeats on the following frames.
    untilInternetCheck += INTERNET_CHECK_PERIOD;
    InternetNotAvailable* overlay = InternetNotAvailable::Instance();
    if (!overlay) return;
    if (ApplicationStart::IntenetAvaiable()) overlay->HideLoading();
    else overlay->ShowLoading();
}

// Steps whose switch is off are left out, so a position in the list does not identify a step. With
// the default switches a full run records six: ATT, Attribution, LoadSceneAsync, LoadSceneAsync
// Done, Show AOA and Activate.
void SdkAutoInitializer::Done(const char* step) { stepsDone.emplace_back(step); }

void SdkAutoInitializer::StartProgressBar() {
    // An earlier tween is stopped first, or two would write progress at the same time.
    progressTween.Kill();
    progress = 0.0f;
    barDone = false;
    // The tween's callbacks hold a Ref and test it on use, so they do nothing to this object once
    // it is gone.
    engine::Ref<SdkAutoInitializer> self(this);
    progressTween = engine::To([self] { return self ? self->progress : 1.0f; },
                               [self](float v) {
                                   if (SdkAutoInitializer* s = self.Get()) {
                                       s->progress = v;
                                       s->onLoadingProgress.Invoke(v);
                                   }
                               },
                               1.0f, timeLoading)
                        .SetEase(engine::Ease::Linear)
                        .SetTarget(this)
                        .OnComplete([self] {
                            if (SdkAutoInitializer* s = self.Get()) s->barDone = true;
                        });
}

// The waits have no time limit: a service must raise its ready flag even when its own work fails,
// or the sequence stays at that step and the game scene stays held.
engine::Routine SdkAutoInitializer::Sequence() {
    running = true;
    engine::Application::SetSleepTimeout(engine::Application::SLEEP_NEVER);
    engine::Application::SetTargetFrameRate(TARGET_FPS);
    // --quiet stands: the switch only silences, it never turns a silenced log back on.
    if (!enableDebugLog) engine::Log::SetEnabled(false);
    untilInternetCheck = 0.0f;
    StartProgressBar();

    engine::Log::Message("=== Step ATT ===");
    if (enableAppTrackingTransparency) {
        AppTrackingTransparency* att = AppTrackingTransparency::Instance();
        att->Initialize();
        co_await engine::WaitUntil([att] { return att->IsInitialized(); });
        Done("ATT");
    }

    engine::Log::Message("=== Step Attribution ===");
    AttributionManager* attribution = AttributionManager::Instance();
    attribution->Initialize();
    co_await engine::WaitUntil([attribution] { return attribution->IsStarted(); });
    Done("Attribution");

    engine::Log::Message("=== Step LoadSceneAsync ===");
    load = engine::Engine::Current().Scenes().LoadSceneAsync(SceneNameOf(sceneNameToLoad));
    // Held at once, before the next wait gives the load time to finish; otherwise the game scene
    // could open in the middle of the sequence.
    if (load) load->SetAllowSceneActivation(false);
    Done("LoadSceneAsync");

    engine::Log::Message("=== Step Analytics ===");
    if (enableAnalyticsService) {
        AnalyticsServiceManager* analytics = AnalyticsServiceManager::Instance();
        analytics->Initialize();
        co_await engine::WaitUntil([analytics] { return analytics->IsServiceReady(); });
        Done("Analytics");
    }

    if (enableAppOpenAd || enableAds) ConfigureAds();
    engine::Log::Message("=== Step AOA ===");
    if (enableAppOpenAd) {
        Ads::AppOpenAdManager* aoa = Ads::AppOpenAdManager::Instance();
        aoa->Initialize();
        co_await engine::WaitUntil([aoa] { return aoa->initialized; });
        Done("AOA");
    }

    engine::Log::Message("=== Step Ads ===");
    if (enableAds) {
        Ads::Advertisements* ads = Ads::Advertisements::Instance();
        ads->Initialize();
        co_await engine::WaitUntil([ads] { return ads->initialized; });
        Done("Ads");
    }

    engine::Log::Message("=== Step LoadSceneAsync Done ===");
    // A null load is acted on only here, after the services have started. finished stays false,
    // which tells this stop apart from a completed start-up.
    if (!load) {
        engine::Log::Error("SdkAutoInitializer: the scene to load is not registered; the start-up stops here.");
        running = false;
        co_return;
    }
    {
        engine::AsyncOperation* op = load.get();
        // With activation held the load rests at its held-back point and does not become done, so
        // waiting for IsDone alone would not end.
        co_await engine::WaitUntil([op] { return op->IsDone() || op->Progress() >= LOAD_HELD_POINT; });
    }
    Done("LoadSceneAsync Done");
    engine::Log::Message("=== Step Show AOA ===");
    co_await engine::WaitForSeconds{showAoaWait};
    Done("Show AOA");

    // IsExist is asked first so that a run with app-open ads switched off does not bring the
    // manager into being here.
    Ads::AppOpenAdManager* aoa = Ads::AppOpenAdManager::IsExist() ? Ads::AppOpenAdManager::Instance() : nullptr;
    engine::Ref<SdkAutoInitializer> self(this);
    // Used when an ad is ready before the bar has ended: the bar is completed early, then the game
    // opens. If the ad is ready 5 s into an 8 s bar, the remaining 3 s are not waited for.
    auto afterAd = [self] {
        if (SdkAutoInitializer* s = self.Get()) {
            s->progressTween.Complete();
            s->Finish();
        }
    };
    if (aoa && aoa->IsAppOpenAdAvailable()) {
        if (RemoteConfigManager::enableShowAOAOpenGame) {
            // A show that fails still opens the game.
            showedAppOpenAd = aoa->ShowAppOpenAd(afterAd);
            if (!showedAppOpenAd) afterAd();
        } else {
            afterAd();
        }
        co_return;
    }
    // No ad was ready, so the rest of the bar serves as extra time for one to arrive; availability
    // is asked again once it has ended.
    co_await engine::WaitUntil([this] { return barDone; });
    if (RemoteConfigManager::enableShowAOAOpenGame && aoa && aoa->IsAppOpenAdAvailable()) {
        showedAppOpenAd = aoa->ShowAppOpenAd([self] {
            if (SdkAutoInitializer* s = self.Get()) s->Finish();
        });
        if (!showedAppOpenAd) Finish();
        co_return;
    }
    Finish();
}

// The finished check makes this run once, even if a failed show had already called its callback.
// Activation comes last, after the banner request and the final step are in place.
void SdkAutoInitializer::Finish() {
    if (finished) return;
    finished = true;
    running = false;
    if (Ads::Advertisements::IsExist())
        Ads::Advertisements::Instance()->ShowBanner(Ads::BannerPosition::BOTTOM, Ads::BannerType::SmartBanner);
    Done("Activate");
    if (load) load->SetAllowSceneActivation(true);
}

}  // namespace Korvane

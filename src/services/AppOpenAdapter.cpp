/*
 * Keeps one app-open ad loaded and shows it on request. InitializeAds registers a listener with
 * the local ad network and asks for the first ad a frame later; from then on the listener's
 * callbacks drive the state. A failed load moves through the tiers, a successful one stamps the
 * load time, and a closed or unpresentable ad is replaced by a new request. `loading` and `ad`
 * together keep Request from asking twice.
 */
#include "services/AppOpenAdapter.h"

#include <chrono>

#include "engine/base/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "foundation/korvane/GameMessages.h"
#include "foundation/korvane/GameUtils.h"
#include "services/AnalyticsManager.h"
#include "services/LocalAdNetwork.h"

namespace Korvane::Ads {
namespace {

// The app-open SDK's start answers on the next frame.
engine::Routine LoadAfterStart(engine::Ref<AppOpenAdapter> adapter) {
    co_await engine::NextFrame{};
    if (AppOpenAdapter* a = adapter.Get()) a->LoadAppOpenAd({});
}

}  // namespace

double AppOpenAdapter::NowUtc() {
    using namespace std::chrono;
    // Wall-clock seconds, so time spent in the background also ages a loaded ad.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void AppOpenAdapter::InitializeAds(const std::vector<AppOpenAdvertiserSettings>& settings, bool enableTest) {
    if (started) return;
    started = true;
    enableTestAd = enableTest;
    // Takes the first entry and stops; an empty list leaves the ids unchanged.
    for (const AppOpenAdvertiserSettings& s : settings) {
        appId = s.appId;
        ID_TIER_1 = s.ID_TIER_1;
        ID_TIER_2 = s.ID_TIER_2;
        ID_TIER_3 = s.ID_TIER_3;
        break;
    }
    ID_TEST = TEST_AD_UNIT;
    LocalAdNetwork::Listener listener;
    listener.onLoaded = [self = engine::Ref<AppOpenAdapter>(this)] {
        if (AppOpenAdapter* a = self.Get()) a->OnLoaded();
    };
    listener.onLoadFailed = [self = engine::Ref<AppOpenAdapter>(this)](int code, const std::string& description) {
        if (AppOpenAdapter* a = self.Get()) a->OnLoadFailed(code, description);
    };
    listener.onShown = [self = engine::Ref<AppOpenAdapter>(this)] {
        if (AppOpenAdapter* a = self.Get()) a->isShowingAd = true;
    };
    listener.onShowFailed = [self = engine::Ref<AppOpenAdapter>(this)](int code, const std::string& description) {
        if (AppOpenAdapter* a = self.Get()) a->OnPresentFailed(code, description);
    };
    listener.onClosed = [self = engine::Ref<AppOpenAdapter>(this)] {
        if (AppOpenAdapter* a = self.Get()) a->OnDismissed();
    };
    // Driven by the impression report, not by a tap.
    listener.onImpression = [](const LocalAdNetwork::Impression&) { AnalyticsManager::LogEventClickAOAAds(); };
    // The listener is in place before the first load is started, so its answer is not missed.
    if (LocalAdNetwork* network = LocalAdNetwork::Instance()) network->SetListener(AdFormat::AppOpen, listener);
    engine::StartRoutine(*this, LoadAfterStart(this));
}

const std::string& AppOpenAdapter::TierId() const {
    // Test mode overrides the tiers: the same test id is returned whatever `tierIndex` is.
    if (enableTestAd) return ID_TEST;
    return tierIndex == 3 ? ID_TIER_3 : tierIndex == 2 ? ID_TIER_2 : ID_TIER_1;
}

void AppOpenAdapter::LoadAppOpenAd(std::function<void()> actionLoadDone) {
    appOpenAdLoaded = std::move(actionLoadDone);
    Request();
}

void AppOpenAdapter::Request() {
    LocalAdNetwork* network = LocalAdNetwork::Instance();
    // Does nothing while a load is running or an ad is held, so callers must clear those flags
    // before they ask again.
    if (!network || loading || ad) return;
    engine::Log::Message("Start request Open App Ads: Tier" + std::to_string(tierIndex) + "- ID:" + TierId());
    // Set before Load: if the network answered within the call, setting it afterwards would leave
    // `loading` true with nothing pending.
    loading = true;
    network->Load(AdFormat::AppOpen);
}

void AppOpenAdapter::OnLoaded() {
    loading = false;
    ad = true;
    initialized = true;
    // The next request starts again from the first tier, whichever tier succeeded now.
    tierIndex = 1;
    loadTime = NowUtc();
    if (appOpenAdLoaded) {
        // Moved out and cleared before the call, so the action runs once and may itself set a new
        // one through LoadAppOpenAd.
        auto done = std::move(appOpenAdLoaded);
        appOpenAdLoaded = nullptr;
        done();
    }
}

void AppOpenAdapter::OnLoadFailed(int code, const std::string& description) {
    loading = false;
    engine::Log::Message("Failed to load AOA tier " + std::to_string(tierIndex) + " - id: " + TierId() +
                         ". Reason: " + std::to_string(code) + "-" + description);
    // A failure at tier 1 makes it 2 and asks again at once. Past TIER_COUNT it returns to 1 and
    // stops, without retrying by itself.
    ++tierIndex;
    if (tierIndex <= TIER_COUNT) {
        Request();
        return;
    }
    tierIndex = 1;
}

// The limit is exclusive: an ad exactly MAX_AGE_SECONDS old no longer counts as available.
bool AppOpenAdapter::IsAppOpenAdAvailable() { return ad && NowUtc() - loadTime < MAX_AGE_SECONDS; }

bool AppOpenAdapter::ShowAppOpenAd(AppOpenAdClosed closed) {
    if (!IsAppOpenAdAvailable() || isShowingAd) return false;
    LocalAdNetwork* network = LocalAdNetwork::Instance();
    if (!network) return false;
    // Stored before Show, so that a close reported during that call finds its action. A true
    // result means the show was accepted, not that the ad has closed.
    appOpenAdClosed = std::move(closed);
    if (!network->Show(AdFormat::AppOpen, PLACEMENT)) return false;
    engine::Log::Message("=== Show AOA ===");
    return true;
}

void AppOpenAdapter::OnDismissed() {
    // Must be cleared before Request below, which returns while an ad is held. Listeners hear
    // CLOSED first, then the close action runs, and only then is the next ad requested.
    ad = false;
    isShowingAd = false;
    GameUtils::RaiseMessage(AppOpenAdMessage{AppOpenAdState::CLOSED});
    if (appOpenAdClosed) {
        auto closed = std::move(appOpenAdClosed);
        appOpenAdClosed = nullptr;
        closed();
    }
    Request();
}

void AppOpenAdapter::OnPresentFailed(int code, const std::string& description) {
    engine::Log::Message("Failed to present the ad (reason: " + std::to_string(code) + "-" + description + ")");
    // The ad is given up so that Request can fetch a replacement.
    ad = false;
    appOpenAdClosed = nullptr;
    Request();
}

}  // namespace Korvane::Ads

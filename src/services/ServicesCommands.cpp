/*
 * Registers the console commands that read and drive advertising, analytics and the remote values.
 * The ad commands share AdsState, which ends by adding the local network's state, so a request
 * answers with its own result and the state just after it. The handlers capture nothing and find
 * their objects on each call, so none is held between commands. Queries look for existing objects
 * and write false, zero or empty text for missing ones, while the commands that request or script
 * an ad go through Instance and answer with an error when it gives null.
 */
#include "services/ServicesCommands.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/store/EventStore.h"
#include "engine/time/Time.h"
#include "services/AdsNotAvailable.h"
#include "services/Advertisements.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsServiceManager.h"
#include "services/EventRowJson.h"
#include "services/LocalAdNetwork.h"
#include "services/MediationAdsAdapter.h"
#include "services/RemoteConfigManager.h"

namespace holdout {
namespace {

using Korvane::Ads::AdsNotAvailable;
using Korvane::Ads::AD_FORMAT_COUNT;
using Korvane::Ads::AdFormat;
using Korvane::Ads::AdNetworkSettings;
using Korvane::Ads::Advertisements;
using Korvane::Ads::LocalAdNetwork;
using Korvane::Ads::MediationAdsAdapter;

// The local network's formats, what they hold and what is scripted for them.
void NetworkState(Json& r) {
    // Missing objects still yield a full set of keys below, so a caller can read a field without
    // first testing whether the network exists.
    LocalAdNetwork* network = engine::FindObjectOfType<LocalAdNetwork>(true);
    Json loaded = Json::array(), loading = Json::array(), shown = Json::object(), script = Json::object();
    // The index is cast straight to the enum, so the formats must be numbered from 0 without gaps
    // up to AD_FORMAT_COUNT - 1.
    for (size_t i = 0; i < AD_FORMAT_COUNT; ++i) {
        const AdFormat f = static_cast<AdFormat>(i);
        const char* name = AdNetworkSettings::FormatName(f);
        if (network && network->IsReady(f)) loaded.push_back(name);
        if (network && network->IsLoading(f)) loading.push_back(name);
        // Written for each format even at zero, unlike loaded and loading, which list only the
        // formats that apply.
        shown[name] = network ? network->ShownCount(f) : 0;
        Json steps = Json::array();
        if (network)
            for (const auto outcome : network->Scripted(f)) steps.push_back(AdNetworkSettings::OutcomeName(outcome));
        script[name] = std::move(steps);
    }
    r["network"] = network ? network->Settings().network : "";
    r["networkReady"] = network && network->IsInitialized();
    r["loaded"] = std::move(loaded);
    r["loading"] = std::move(loading);
    r["shownCount"] = std::move(shown);
    // The && binds before the ?:, so ShowingFormat is asked only of a network that is showing an
    // ad; otherwise the text is empty.
    r["showing"] = network && network->IsShowing() ? AdNetworkSettings::FormatName(network->ShowingFormat()) : "";
    r["remaining"] = network ? network->Remaining() : 0.0f;
    r["bannerVisible"] = network && network->BannerVisible();
    r["script"] = std::move(script);
    const MediationAdsAdapter* adapter = engine::FindObjectOfType<MediationAdsAdapter>(true);
    // A moment on the game clock, not a duration. Without an adapter it is 0, which reads as not
    // capped.
    const float readyAt = adapter ? adapter->InterstitialReadyTime() : 0.0f;
    Json capping;
    capping["startLevel"] = RemoteConfigManager::interstitialStartLevel;
    capping["cappingTime"] = RemoteConfigManager::interstitialCappingTime;
    capping["readyTime"] = readyAt;
    capping["gameTime"] = engine::Time::GameTime();
    // Strictly later than now counts as capped: a ready time of 130 at game time 100 is capped
    // with 30 s to go, and at exactly 130 it no longer is.
    capping["capped"] = readyAt > engine::Time::GameTime();
    r["capping"] = std::move(capping);
}

// Used when the command gets no count; it applies to the calls and to the stored events
// separately, so a plain query can return 50 of each.
constexpr size_t MAX_LISTED_CALLS = 50;
// The upper end of the count argument, which bounds how many stored rows one answer can ask for.
constexpr long long MAX_LISTED_EVENTS = 10000;

// The service's state; reading it creates nothing.
void AnalyticsState(Json& r) {
    // Instance is reached only after IsExist says yes, which is what keeps this read from making
    // the service.
    AnalyticsServiceManager* service =
        AnalyticsServiceManager::IsExist() ? AnalyticsServiceManager::Instance() : nullptr;
    r["serviceExists"] = service != nullptr;
    r["initialized"] = service && service->initialized;
    r["remoteConfigReady"] = service && service->IsRemoteConfigReady;
    r["ready"] = service && service->IsServiceReady();
    r["fetchPending"] = service && service->FetchPending();
    r["sent"] = service ? service->SentCount() : 0;
    r["dropped"] = service ? service->DroppedCount() : 0;
}

// Reading the state creates nothing: a facade not made yet reads as absent.
void AdsState(Json& r) {
    Advertisements* ads = engine::FindObjectOfType<Advertisements>(true);
    r["exists"] = ads != nullptr;
    // Asked of the class rather than the object, so it has a real answer even when exists is
    // false.
    r["adsEnabled"] = Advertisements::AdsEnabled();
    r["initialized"] = ads && ads->initialized;
    r["adapter"] = ads ? ads->AdapterName() : "";
    r["rewardAvailable"] = ads && ads->IsRewardVideoAvailable();
    r["interstitialAvailable"] = ads && ads->IsInterstitialAvailable();
    r["bannerHidden"] = ads && ads->hideBanners;
    r["lastRequest"] = ads ? ads->LastRequestKind() : "";
    r["lastPlacement"] = ads ? ads->LastPlacement() : "";
    r["rewardedRequests"] = ads ? ads->RewardedRequests() : 0;
    r["interstitialRequests"] = ads ? ads->InterstitialRequests() : 0;
    AdsNotAvailable* notice = engine::FindObjectOfType<AdsNotAvailable>(true);
    r["noticeShown"] = notice && notice->IsShown();
    r["noticeShows"] = notice ? notice->ShowCount() : 0;
    // Writes into the same flat object, so its keys must differ from the ones above; a shared key
    // would be overwritten. That is why the network reports networkReady beside the facade's
    // initialized.
    NetworkState(r);
}

}  // namespace

void RegisterServicesCommands(Console& console) {
    console.Register({"ads",
                      {},
                      "advertising state: adapter, availability, last request, the no-video notice",
                      [](const CommandArgs&, Json& r) {
                          AdsState(r);
                          return true;
                      }});
    console.Register({"ads rewarded",
                      {Arg::Word("placement")},
                      "asks for a rewarded video as a caller would; answers shown and rewarded",
                      [](const CommandArgs& a, Json& r) {
                          // Instance rather than a search, since this command acts as a game
                          // caller does and is not limited to a facade that already exists.
                          Advertisements* ads = Advertisements::Instance();
                          if (!ads) {
                              r["error"] = "the advertising facade is gone (the application is quitting)";
                              return false;
                          }
                          // Shared: a video that plays grants its reward frames later, after this answer.
                          auto rewarded = std::make_shared<bool>(false);
                          r["shown"] =
                              ads->ShowRewardedVideo([rewarded](bool granted) { *rewarded = granted; }, a.Text(0));
                          // True only if the callback ran inside the call. For a video that is
                          // still playing the answer is shown true and rewarded false, and the
                          // later grant changes only the shared flag.
                          r["rewarded"] = *rewarded;
                          // Comes after the request, so the counts, last placement and showing
                          // format in the answer already take it into account.
                          AdsState(r);
                          return true;
                      }});
    console.Register({"ads interstitial",
                      {Arg::Word("placement")},
                      "asks for an interstitial as a caller would; answers shown and closed",
                      [](const CommandArgs& a, Json& r) {
                          Advertisements* ads = Advertisements::Instance();
                          if (!ads) {
                              r["error"] = "the advertising facade is gone (the application is quitting)";
                              return false;
                          }
                          // Shared with the callback for the same reason as the reward flag: the
                          // ad may close after this handler has returned, when a plain local would
                          // no longer exist.
                          auto closed = std::make_shared<bool>(false);
                          r["shown"] = ads->ShowInterstitial([closed] { *closed = true; }, a.Text(0));
                          r["closed"] = *closed;
                          AdsState(r);
                          return true;
                      }});
    console.Register({"ads script",
                      {Arg::Choice("format", {"rewarded", "interstitial", "banner", "appOpen"}),
                       Arg::Choice("outcome", {"fail", "complete", "close"})},
                      "what the next ad of a format does: fail (no fill), complete, or close early",
                      [](const CommandArgs& a, Json& r) {
                          LocalAdNetwork* network = LocalAdNetwork::Instance();
                          const auto format = AdNetworkSettings::ParseFormat(a.Text(0));
                          const auto outcome = AdNetworkSettings::ParseOutcome(a.Text(1));
                          // Both parse results are tested before they are dereferenced below. The
                          // Choice lists already limit the words, so they must stay in step with
                          // the names ParseFormat and ParseOutcome accept.
                          if (!network || !format || !outcome) {
                              r["error"] = "the ad network is gone (the application is quitting)";
                              return false;
                          }
                          network->Script(*format, *outcome);
                          AdsState(r);
                          return true;
                      }});
    console.Register({"ads close",
                      {},
                      "taps the close button of the ad on screen",
                      [](const CommandArgs&, Json& r) {
                          // A search is enough here: if no network exists there is no ad to close,
                          // and making one would not help.
                          LocalAdNetwork* network = engine::FindObjectOfType<LocalAdNetwork>(true);
                          if (!network || !network->IsShowing()) {
                              r["error"] = "no ad is on screen";
                              return false;
                          }
                          network->CloseShown();
                          AdsState(r);
                          return true;
                      }});
    console.Register({"analytics",
                      {Arg::Integer("count", 1, MAX_LISTED_EVENTS).Optional()},
                      "the last analytics calls of the game and the last events stored (default 50 of each)",
                      [](const CommandArgs& a, Json& r) {
                          // The argument is limited to 1 through 10000, so the cast to an unsigned
                          // type cannot turn a negative number into a huge one.
                          const size_t count = a.Has(0) ? static_cast<size_t>(a.Integer(0)) : MAX_LISTED_CALLS;
                          AnalyticsState(r);
                          const auto& calls = AnalyticsManager::Recorded();
                          // Taken from its own counter rather than from the size of the list being
                          // shown.
                          r["total"] = AnalyticsManager::RecordedTotal();
                          Json list = Json::array();
                          // Start of the last count calls, oldest of them first: 120 calls with a
                          // count of 50 start at index 70. With 30 calls the test gives 0, where
                          // the unsigned subtraction 30 - 50 would wrap round.
                          const size_t from = calls.size() > count ? calls.size() - count : 0;
                          for (size_t i = from; i < calls.size(); ++i) {
                              Json c;
                              c["operation"] = calls[i].operation;
                              c["event"] = calls[i].event;
                              Json params = Json::object();
                              for (const auto& [name, value] : calls[i].parameters) params[name] = value;
                              c["parameters"] = std::move(params);
                              list.push_back(std::move(c));
                          }
                          r["calls"] = std::move(list);
                          std::vector<engine::EventRow> rows;
                          engine::EventStore& store = engine::Engine::Current().GetSubsystem<engine::EventStore>();
                          // Stored events are read separately from the recorded calls, with the
                          // same count, so the two lists need not match entry for entry.
                          store.ReadLast(count, rows);
                          r["runId"] = store.RunId();
                          r["file"] = store.FilePath();
                          Json events = Json::array();
                          for (const engine::EventRow& row : rows) events.push_back(EventRowJson(row));
                          r["events"] = std::move(events);
                          return true;
                      }});
    console.Register({"remote",
                      {},
                      "the four remote values, where they came from and why an answer was not read",
                      [](const CommandArgs&, Json& r) {
                          // These are static values, readable before the analytics service exists;
                          // they then show whatever they were last set to.
                          r["interstitialCappingTime"] = RemoteConfigManager::interstitialCappingTime;
                          r["interstitialStartLevel"] = RemoteConfigManager::interstitialStartLevel;
                          r["enableShowAOAOpenGame"] = RemoteConfigManager::enableShowAOAOpenGame;
                          r["levelRateGamePopUp"] = RemoteConfigManager::levelRateGamePopUp;
                          r["source"] = RemoteConfigManager::source;
                          r["problem"] = RemoteConfigManager::lastProblem;
                          r["requested"] = AnalyticsServiceManager::RemoteConfigSource();
                          // Adds fetchPending and remoteConfigReady, which tell whether an answer
                          // is still awaited when the values above are read.
                          AnalyticsState(r);
                          return true;
                      }});
}

}  // namespace holdout

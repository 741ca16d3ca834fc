#include "services/ServicesCommands.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/store/EventStore.h"
#include "services/AdsNotAvailable.h"
#include "services/Advertisements.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsServiceManager.h"
#include "services/EventRowJson.h"
#include "services/RemoteConfigManager.h"

namespace holdout {
namespace {

using Korvane::Ads::AdsNotAvailable;
using Korvane::Ads::Advertisements;

constexpr size_t MAX_LISTED_CALLS = 50;
constexpr long long MAX_LISTED_EVENTS = 10000;

// The service's state; reading it creates nothing.
void AnalyticsState(Json& r) {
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
                          Advertisements* ads = Advertisements::Instance();
                          if (!ads) {
                              r["error"] = "the advertising facade is gone (the application is quitting)";
                              return false;
                          }
                          // Shared: a video that plays grants its reward frames later, after this answer.
                          auto rewarded = std::make_shared<bool>(false);
                          r["shown"] =
                              ads->ShowRewardedVideo([rewarded](bool granted) { *rewarded = granted; }, a.Text(0));
                          r["rewarded"] = *rewarded;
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
                          auto closed = std::make_shared<bool>(false);
                          r["shown"] = ads->ShowInterstitial([closed] { *closed = true; }, a.Text(0));
                          r["closed"] = *closed;
                          AdsState(r);
                          return true;
                      }});
    console.Register({"analytics",
                      {Arg::Integer("count", 1, MAX_LISTED_EVENTS).Optional()},
                      "the last analytics calls of the game and the last events stored (default 50 of each)",
                      [](const CommandArgs& a, Json& r) {
                          const size_t count = a.Has(0) ? static_cast<size_t>(a.Integer(0)) : MAX_LISTED_CALLS;
                          AnalyticsState(r);
                          const auto& calls = AnalyticsManager::Recorded();
                          r["total"] = AnalyticsManager::RecordedTotal();
                          Json list = Json::array();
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
                          r["interstitialCappingTime"] = RemoteConfigManager::interstitialCappingTime;
                          r["interstitialStartLevel"] = RemoteConfigManager::interstitialStartLevel;
                          r["enableShowAOAOpenGame"] = RemoteConfigManager::enableShowAOAOpenGame;
                          r["levelRateGamePopUp"] = RemoteConfigManager::levelRateGamePopUp;
                          r["source"] = RemoteConfigManager::source;
                          r["problem"] = RemoteConfigManager::lastProblem;
                          r["requested"] = AnalyticsServiceManager::RemoteConfigSource();
                          AnalyticsState(r);
                          return true;
                      }});
}

}  // namespace holdout

#include "services/ServicesCommands.h"

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "services/AdsNotAvailable.h"
#include "services/Advertisements.h"
#include "services/AnalyticsManager.h"

namespace holdout {
namespace {

using Korvane::Ads::AdsNotAvailable;
using Korvane::Ads::Advertisements;

constexpr size_t MAX_LISTED_CALLS = 50;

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
                      {},
                      "the analytics calls recorded so far (newest last, at most 50)",
                      [](const CommandArgs&, Json& r) {
                          const auto& calls = AnalyticsManager::Recorded();
                          r["total"] = AnalyticsManager::RecordedTotal();
                          Json list = Json::array();
                          const size_t from = calls.size() > MAX_LISTED_CALLS ? calls.size() - MAX_LISTED_CALLS : 0;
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
                          return true;
                      }});
}

}  // namespace holdout

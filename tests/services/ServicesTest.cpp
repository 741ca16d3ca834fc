/*
 * Checks the screen transitions, the in-memory record of analytics calls, and the console commands
 * that read or request ads. No ad network is set up, so ad requests take the path where nothing
 * can be shown. Console replies are parsed as JSON and compared field by field.
 */
#include <nlohmann/json.hpp>

#include "console/Console.h"
#include "engine/core/World.h"
#include "services/AdsNotAvailable.h"
#include "services/Advertisements.h"
#include "services/AnalyticsManager.h"
#include "services/ServicesCommands.h"
#include "services/Transitions.h"
#include "support/GameTestWorld.h"

using nlohmann::json;

namespace {
class ServicesTest : public testing_support::GameTestWorld {};
}  // namespace

TEST_F(ServicesTest, TransitionsRunTheirActionOnTheNextFrameOnce) {
    Transitions* t = Transitions::Instance();
    Step();  // started: its own opening has nothing to call
    int closed = 0, opened = 0;
    t->FadeIn([&closed] { ++closed; });
    t->FadeOut([&opened] { ++opened; });
    EXPECT_EQ(closed + opened, 0) << "not in the frame that asked";
    Step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(opened, 1);
    // Five more frames would reveal an action that was kept and run again.
    Step(5);
    EXPECT_EQ(closed, 1);

    // Hidden with its scene, it still calls back.
    t->GetGameObject().SetActive(false);
    t->FadeIn([&closed] { ++closed; });
    Step(2);
    EXPECT_EQ(closed, 2);
}

TEST_F(ServicesTest, AnalyticsKeepsTheLastCallsOfThisBoot) {
    AnalyticsManager::LogEventGoldSpend(25, "upgrade", "InUpgradeZone");
    ASSERT_EQ(AnalyticsManager::Recorded().size(), 1u);
    const auto& c = AnalyticsManager::Recorded().front();
    EXPECT_EQ(c.operation, "LogEventGoldSpend");
    EXPECT_EQ(c.event, "gold_spend");
    EXPECT_EQ(c.parameters, (std::vector<std::pair<std::string, std::string>>{
                                {"volume", "25"}, {"position", "upgrade"}, {"item", "InUpgradeZone"}}));
    // Ten more calls than the record can hold, so the gold_spend entry is pushed out.
    for (size_t i = 0; i < AnalyticsManager::MAX_RECORDED + 10; ++i) AnalyticsManager::LogEventImpdauRewardPassed();
    EXPECT_EQ(AnalyticsManager::Recorded().size(), AnalyticsManager::MAX_RECORDED);
    EXPECT_EQ(AnalyticsManager::Recorded().front().event, "impdau_reward_passed") << "the oldest went first";
    // The total also counts entries that were pushed out: 1 + MAX_RECORDED + 10.
    EXPECT_EQ(AnalyticsManager::RecordedTotal(), AnalyticsManager::MAX_RECORDED + 11);

    // The old engine is destroyed before the new one is built; assigning directly would have both
    // alive for a moment.
    engine.reset();
    engine = std::make_unique<engine::Engine>(engine::EngineConfig{});
    EXPECT_TRUE(AnalyticsManager::Recorded().empty());
    EXPECT_EQ(AnalyticsManager::RecordedTotal(), 0u);
}

TEST_F(ServicesTest, ConsoleReadsTheAdsWithoutMakingThemAndAsksAsACallerWould) {
    holdout::Console console;
    holdout::RegisterServicesCommands(console);
    json r = json::parse(console.Execute("ads"));
    EXPECT_TRUE(r["ok"].get<bool>());
    EXPECT_FALSE(r["exists"].get<bool>());
    EXPECT_EQ(engine::FindObjectOfType<Korvane::Ads::Advertisements>(true), nullptr) << "a query creates nothing";

    // Unlike the plain query, a request goes through the facade. With no adapter nothing is shown,
    // no reward is given, and the player's notice is shown once.
    r = json::parse(console.Execute("ads rewarded Revive"));
    EXPECT_FALSE(r["shown"].get<bool>());
    EXPECT_FALSE(r["rewarded"].get<bool>());
    EXPECT_EQ(r["lastRequest"], "rewarded");
    EXPECT_EQ(r["lastPlacement"], "Revive");
    EXPECT_EQ(r["noticeShows"], 1);
    EXPECT_EQ(r["adapter"], "");

    r = json::parse(console.Execute("ads interstitial End_Level"));
    EXPECT_FALSE(r["shown"].get<bool>());
    // Closed is reported even though nothing was shown, so a caller that continues on close is not
    // left waiting.
    EXPECT_TRUE(r["closed"].get<bool>());
    EXPECT_EQ(r["interstitialRequests"], 1);

    AnalyticsManager::LogEventGoldSpend(3, "upgrade", "x");
    r = json::parse(console.Execute("analytics"));
    // A total of 1 also shows that the ad requests above recorded no analytics call.
    EXPECT_EQ(r["total"], 1);
    EXPECT_EQ(r["calls"][0]["event"], "gold_spend");
    EXPECT_EQ(r["calls"][0]["parameters"]["volume"], "3");
    EXPECT_FALSE(json::parse(console.Execute("ads rewarded"))["ok"].get<bool>()) << "the placement is required";
}

// Analytics and the remote configuration as a player's game meets them: the events of a won
// and of a lost level, a remote value that tunes the interstitials, and a broken remote file.
#include <filesystem>
#include <fstream>
#include <set>

#include "base/CollectibleCollector.h"
#include "engine/base/Log.h"
#include "scenario/ScenarioWorld.h"

using scenario::Json;
using scenario::ScenarioWorld;

namespace {

// The first level whose wave overruns a player who stands still with the first rifle.
constexpr int DEADLY_LEVEL = 3;
// Filter for LevelEvents, so that session or spending events written in between do not disturb the
// exact sequences the tests compare.
const std::set<std::string> LEVEL_EVENTS = {"level_start", "gold_earn", "diamond_earn",
                                            "level_win",   "level_reach", "level_lose"};

// Fixture for games booted on the shipped content or on a private folder with its own remote file.
// Tests read stored events back through the "analytics" command and the remote values through
// "remote". The remote answer arrives some time after the boot, so a test calls WaitForAnalytics
// before it relies on either.
class AnalyticsTest : public ScenarioWorld {
protected:
    // The game on a content folder of its own: the shipped design and maps, and this remote file.
    ::testing::AssertionResult BootWithRemote(const std::string& remoteText) {
        namespace fs = std::filesystem;
        // Creating a link throws if the name already exists, so BootWithRemote can run once per
        // test; the folder is new for each one.
        fs::create_symlink(scenario::CONTENT_DIR + "/design.json", content / "design.json");
        fs::create_directory_symlink(scenario::CONTENT_DIR + "/maps", content / "maps");
        std::ofstream(content / "remote_config.json") << remoteText;
        holdout::Options options;
        options.quiet = true;
        options.seed = scenario::SEED;
        options.headless = true;
        // The player's data folder is the fixture's own, so a second boot in one test keeps the
        // stored progress and changes only the content.
        options.dataDir = dataDir.Path();
        options.contentDir = content.Path();
        app = std::make_unique<holdout::App>(options);
        if (!app->Boot()) return ::testing::AssertionFailure() << "the game did not boot";
        return ::testing::AssertionSuccess();
    }
    void WaitForAnalytics() {
        // Readiness says that the remote request has ended, not that it succeeded: a broken file
        // also ends in ready, with the defaults in force.
        ASSERT_TRUE(StepUntil([&] { return Run("remote")["ready"].get<bool>(); }, 1.0f)) << Run("remote").dump();
    }
    // The stored level events of this run, oldest first.
    std::vector<Json> LevelEvents() {
        std::vector<Json> out;
        const Json answer = Run("analytics 10000");
        for (const Json& e : answer["events"])
            if (LEVEL_EVENTS.count(e["name"].get<std::string>())) out.push_back(e);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Json>& events) {
        std::vector<std::string> names;
        for (const Json& e : events) names.push_back(e["name"]);
        return names;
    }
    double GameTime() { return app->GetEngine().GetClock().Time(); }
    // Whole seconds of game time from `from` until now, as the level's time is reported.
    static void ExpectTime(const Json& event, double seconds) {
        // The time is sent as text in whole seconds. The test's own clock starts and stops a step
        // or so apart from the game's, so 41.9 played, cut to 41, accepts 40 to 42.
        const int reported = std::stoi(event["parameters"]["time"].get<std::string>());
        EXPECT_NEAR(reported, static_cast<int>(seconds), 1) << event.dump();
    }
    Json InterstitialAtFirstLevel() {
        // The fake records what it was asked to show, so the decision is tested without waiting
        // for a real ad to load. The answer's "shown" must agree with whether the fake was asked
        // at all.
        FakeAds* ads = InstallAds();
        const Json answer = Run("ads interstitial End_Level");
        EXPECT_EQ(answer["shown"].get<bool>(), !ads->asked.empty());
        return answer;
    }

    testing_support::TempDir content;
};

}  // namespace

TEST_F(AnalyticsTest, AWonLevelWritesItsStartTheCurrencyOfTheWaveAndItsWin) {
    StartAt(0);
    WaitForAnalytics();
    // Read before play starts, because the gold of the wave is later taken as the difference from
    // this balance.
    const int goldBefore = Run("game")["gold"].get<int>();
    ASSERT_TRUE(Run("play")["inGameplay"].get<bool>());
    const double started = GameTime();
    ASSERT_TRUE(StepUntil([&] { return !InLevel(); }, 90.0f));
    const double played = GameTime() - started;
    // The level ends before its last events are written, so the wait is for the fifth event and
    // not for the end of play.
    ASSERT_TRUE(StepUntil([&] { return Names(LevelEvents()).size() >= 5; }, 10.0f)) << "the victory banner ends";

    const std::vector<Json> level = LevelEvents();
    EXPECT_EQ(Names(level),
              (std::vector<std::string>{"level_start", "gold_earn", "diamond_earn", "level_win", "level_reach"}));
    // The comparison above does not stop the test on a mismatch; this one does, before the entries
    // are indexed.
    ASSERT_EQ(level.size(), 5u);
    // Nothing was spent: what was banked from pieces by the banner's end is the gold of the wave
    // (pieces still lying there fly in later and count for no event).
    const std::string gold = std::to_string(Run("game")["gold"].get<int>() - goldBefore);
    const std::string diamond = std::to_string(CollectibleCollector::CollectedDiamondThisLevel);
    EXPECT_EQ(level[0]["parameters"], Json::parse(R"({"level":"1"})"));
    EXPECT_EQ(level[1]["parameters"], Json({{"volume", gold}, {"position", "enemies"}}));
    EXPECT_EQ(level[2]["parameters"], Json({{"volume", diamond}, {"position", "enemies"}}));
    EXPECT_EQ(level[3]["parameters"]["level"], "1") << "the level played, not the next one already stored";
    ExpectTime(level[3], played);
    EXPECT_EQ(level[4]["kind"], "user_property");
    EXPECT_EQ(level[4]["parameters"], Json::parse(R"({"value":"1"})"));
    for (const Json& e : level) EXPECT_EQ(e["runId"], level[0]["runId"]);
}

TEST_F(AnalyticsTest, ALostLevelWritesItsStartAndItsLossWithTheTimePlayed) {
    StartAt(DEADLY_LEVEL);
    WaitForAnalytics();
    ASSERT_TRUE(Run("play")["inGameplay"].get<bool>());
    const double started = GameTime();
    ASSERT_TRUE(StepUntil([&] { return PlayerDead(); }, 90.0f)) << "the horde never reached the player";
    const double played = GameTime() - started;
    // Leaves time for the loss to be written, and for any wrong extra event, such as a win, to
    // appear and break the exact list below.
    StepSeconds(2.0f);

    const std::vector<Json> level = LevelEvents();
    ASSERT_EQ(Names(level), (std::vector<std::string>{"level_start", "level_lose"}));
    // Events carry the level as the player sees it, one above the stored number: stored 3 is
    // reported as "4".
    const std::string number = std::to_string(DEADLY_LEVEL + 1);
    EXPECT_EQ(level[0]["parameters"], Json({{"level", number}}));
    EXPECT_EQ(level[1]["parameters"]["level"], number);
    ExpectTime(level[1], played);
    // ExpectTime allows a second either way, so a reported 0 could pass it after a very short
    // level; this rules that out.
    EXPECT_GT(std::stoi(level[1]["parameters"]["time"].get<std::string>()), 0);
}

TEST_F(AnalyticsTest, ARemoteStartLevelDecidesWhetherTheFirstLevelShowsAnInterstitial) {
    // Shipped: interstitials wait for the second level.
    StartAt(0);
    WaitForAnalytics();
    EXPECT_EQ(Run("remote")["source"], scenario::CONTENT_DIR + "/remote_config.json");
    EXPECT_FALSE(InterstitialAtFirstLevel()["shown"].get<bool>());
    // The first game is shut down before another one boots on the same data folder.
    Close();

    ASSERT_TRUE(BootWithRemote(R"({"inters_start_level": 1, "ad_capping_time": 30})"));
    ASSERT_TRUE(LoadMain());
    // This has to be read before WaitForAnalytics, while the request is still open; afterwards the
    // value is already 1.
    EXPECT_EQ(Run("remote")["interstitialStartLevel"], 2) << "the defaults hold until the answer arrives";
    WaitForAnalytics();
    const Json remote = Run("remote");
    EXPECT_EQ(remote["interstitialStartLevel"], 1);
    EXPECT_EQ(remote["interstitialCappingTime"], 30);
    EXPECT_EQ(remote["source"], content / "remote_config.json");
    EXPECT_TRUE(InterstitialAtFirstLevel()["shown"].get<bool>());
}

TEST_F(AnalyticsTest, AMalformedRemoteFileKeepsTheDefaultsAndTheLogNamesTheFileAndTheKey) {
    // The capture begins before the boot so that a warning written while the remote file is read
    // is caught too.
    engine::Log::Capture log;
    // The first key is valid and only the second has the wrong type. A start level that stays 2
    // therefore proves that the answer is taken whole or not at all.
    ASSERT_TRUE(BootWithRemote(R"({"inters_start_level": 1, "ad_capping_time": "soon"})"));
    ASSERT_TRUE(LoadMain());
    WaitForAnalytics();
    const Json remote = Run("remote");
    EXPECT_EQ(remote["source"], "defaults");
    EXPECT_EQ(remote["interstitialStartLevel"], 2) << "nothing of a broken answer is taken";
    EXPECT_EQ(remote["interstitialCappingTime"], 0);
    const std::string file = content / "remote_config.json";
    EXPECT_NE(remote["problem"].get<std::string>().find(file + ": \"ad_capping_time\""), std::string::npos)
        << remote.dump();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, file)) << "the log says which file";
    EXPECT_FALSE(InterstitialAtFirstLevel()["shown"].get<bool>());
    // Analytics still runs on the defaults.
    EXPECT_TRUE(remote["ready"].get<bool>());
}

TEST_F(AnalyticsTest, EveryCoinPaidIntoARoomBlockerIsOneGoldSpend) {
    const Json& blocker = scenario::Layout()["blockers"][0];
    const int price = blocker["goldRequired"].get<int>();
    const int room = blocker["nextRoomID"].get<int>();
    StartAt(0);
    WaitForAnalytics();
    // The purse holds exactly the price, so the room opens only if every coin is paid in, and the
    // loop below must then find that many spends.
    Run("pref set gold " + std::to_string(price) + " int");
    // Onto the pad from the open room's side.
    const Json& at = blocker["position"];
    // The target lies 0.6 short of the blocker's centre on the second axis.
    Run("walkto " + std::to_string(at[0].get<float>()) + " " + std::to_string(at[1].get<float>() - 0.6f));
    ASSERT_TRUE(StepUntil([&] { return Run("map rooms")["rooms"][room]["open"].get<bool>(); }, 5.0f));

    int coins = 0;
    const Json answer = Run("analytics 10000");
    for (const Json& e : answer["events"]) {
        // The pickup and start events of the same run are passed over; each remaining spend must
        // be worth exactly 1.
        if (e["name"] != "gold_spend") continue;
        EXPECT_EQ(e["parameters"], Json({{"volume", "1"}, {"position", "barrier"}, {"item", "unlock_room"}}));
        ++coins;
    }
    EXPECT_EQ(coins, price);
}

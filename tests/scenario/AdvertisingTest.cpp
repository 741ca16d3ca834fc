// The local ad network as a player meets it: the revive video on the game-over panel plays
// over the game and grants only when watched to the end; without a video the notice shows;
// interstitials wait for their start level and their capping time; a broken ads.json stops
// the start naming the file and the path.
#include "ScenarioWorld.h"

#include <filesystem>
#include <fstream>

#include "app/DataBoot.h"
#include "services/RemoteConfigManager.h"
#include "support/TempDir.h"

using scenario::FRAME;
using scenario::Json;
using scenario::ScenarioWorld;

namespace {

// Each test drives the running game through text commands and checks the JSON they answer. The
// revive tests share one path: die with both formats loaded, press the button, step the clock,
// then read the ad state, the time scale and the "Revive" events again. Ad state is never cached
// between steps, because loading, showing and capping all move with game time. The last test
// starts no level and calls the content loader directly on an altered copy of the content folder.
constexpr int DEADLY_LEVEL = 3;
// Half of it (2.5) stops a test in mid-video and the whole of it bounds the waits, so a video
// length changed in the content has to be changed here too.
constexpr float REWARDED_SECONDS = 5.0f;  // content/ads.json
const std::string REVIVE = "HUD/GameOver/Panel/Revive";

class AdvertisingTest : public ScenarioWorld {
protected:
    // The remote values are static members and outlive the game of one test. The capping time of
    // 30 set below would otherwise still hold in the next test of the same process.
    void TearDown() override {
        RemoteConfigManager::ResetToDefaults();
        ScenarioWorld::TearDown();
    }
    Json Ads() { return Run("ads"); }
    bool Loaded(const std::string& format) {
        // The answer is kept in a named value because a range-for over Ads()["loaded"] would walk
        // a reference into a temporary that is already destroyed.
        const Json ads = Ads();
        for (const Json& f : ads["loaded"])
            if (f == format) return true;
        return false;
    }
    // Dies at the deadly level with the network's ads loaded; the game-over panel is up.
    void DieWithAdsLoaded() {
        StartAt(DEADLY_LEVEL);
        // Both formats are awaited since the tests go on to script or show either one, and a
        // refusal must not come merely from an ad still loading.
        ASSERT_TRUE(StepUntil([&] { return Loaded("rewarded") && Loaded("interstitial"); }, 5.0f)) << Ads().dump();
        EXPECT_TRUE(Run("play")["inGameplay"].get<bool>());
        ASSERT_TRUE(StepUntil([&] { return PlayerDead(); }, 90.0f)) << "the horde never reached the player";
        ASSERT_TRUE(StepUntil([&] { return Run("game")["panel"] == "GameOver"; }, 2.0f));
        // Whatever happened on the way to the death is dropped, so a later "Revive" event can only
        // come from the button pressed by the test.
        ForgetEvents();
    }
};

}  // namespace

TEST_F(AdvertisingTest, AReviveVideoWatchedToItsEndPlaysOverThePausedGameAndRevives) {
    DieWithAdsLoaded();
    Run("click " + REVIVE);
    Json ads = Ads();
    EXPECT_EQ(ads["showing"], "rewarded");
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f) << "the game waits behind the ad";
    EXPECT_EQ(Run("find AdOverlay")["active"], true) << "the ad covers the screen";
    StepSeconds(REWARDED_SECONDS / 2);
    EXPECT_TRUE(EventsNamed("Revive").empty()) << "no reward before the end";
    EXPECT_GT(Ads()["remaining"].get<double>(), 0.0);
    // About 2.5 seconds of the video remain here, so a limit of 5 leaves slack without hiding a
    // reward that never comes.
    ASSERT_TRUE(StepUntil([&] { return !EventsNamed("Revive").empty(); }, REWARDED_SECONDS)) << Ads().dump();
    EXPECT_NE(TimeScale(), 0.0f) << "the clock runs again";
    ads = Ads();
    EXPECT_EQ(ads["showing"], "");
    EXPECT_EQ(ads["shownCount"]["rewarded"], 1);
    const Json analytics = Run("analytics")["calls"];
    // The checks inside the loop run only for a matching call. The flag makes the test fail when
    // there is none, instead of passing with nothing checked.
    bool impression = false;
    for (const Json& c : analytics)
        if (c["event"] == "ad_impression_zarnel_ironsource" && c["parameters"]["ad_format"] == "rewarded") {
            impression = true;
            EXPECT_EQ(c["parameters"]["placement"], "Revive");
            EXPECT_EQ(c["parameters"]["currency"], "USD");
            EXPECT_EQ(std::stod(c["parameters"]["value"].get<std::string>()), 0.012);
        }
    EXPECT_TRUE(impression) << analytics.dump();
    // The next video loads for the next death.
    EXPECT_TRUE(StepUntil([&] { return Loaded("rewarded"); }, 3.0f));
}

TEST_F(AdvertisingTest, AVideoClosedEarlyOrScriptedToCloseNeverRevives) {
    DieWithAdsLoaded();
    Run("click " + REVIVE);
    StepSeconds(1.0f);
    Run("click AdClose");
    EXPECT_EQ(Ads()["showing"], "");
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    // A full video length passes after the close, so a reward left on a running timer would show
    // up here.
    StepSeconds(REWARDED_SECONDS);
    EXPECT_TRUE(EventsNamed("Revive").empty());
    EXPECT_TRUE(PlayerDead());

    // The network's script closes the next one by itself halfway.
    ASSERT_TRUE(StepUntil([&] { return Loaded("rewarded"); }, 5.0f));
    // The script is set while a video is held and before the click, so it governs this very
    // showing.
    Run("ads script rewarded close");
    Run("click " + REVIVE);
    EXPECT_EQ(Ads()["showing"], "rewarded");
    StepSeconds(REWARDED_SECONDS);
    EXPECT_EQ(Ads()["showing"], "");
    EXPECT_TRUE(EventsNamed("Revive").empty());
    // Shown counts the videos that started: both were cut short and granted nothing, yet the count
    // is 2.
    EXPECT_EQ(Ads()["shownCount"]["rewarded"], 2);
}

TEST_F(AdvertisingTest, WithNoVideoToShowTheNoticeAppearsAndTheVideoComesBackAfterARetry) {
    DieWithAdsLoaded();
    Run("ads script rewarded fail");
    EXPECT_FALSE(Loaded("rewarded")) << "the held video is gone";
    Run("click " + REVIVE);
    Json ads = Ads();
    EXPECT_TRUE(ads["noticeShown"].get<bool>());
    EXPECT_EQ(ads["showing"], "");
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    StepSeconds(1.5f);
    EXPECT_FALSE(Ads()["noticeShown"].get<bool>()) << "the notice goes after a second";
    EXPECT_TRUE(EventsNamed("Revive").empty());
    // The failed load is retried two seconds later and fills.
    ASSERT_TRUE(StepUntil([&] { return Loaded("rewarded"); }, 5.0f)) << Ads().dump();
    Run("click " + REVIVE);
    EXPECT_EQ(Ads()["showing"], "rewarded");
}

TEST_F(AdvertisingTest, InterstitialsWaitForTheirStartLevelAndTheCappingTimeAfterOne) {
    StartAt(0);
    ASSERT_TRUE(StepUntil([&] { return Loaded("interstitial"); }, 5.0f)) << Ads().dump();
    // Stored levels count from zero, so StartAt(0) plays level 1. A refused request answers closed
    // at once, which differs from an accepted one that stays open.
    Json r = Run("ads interstitial End_Level");
    EXPECT_FALSE(r["shown"].get<bool>()) << "level 1 is before the start level 2";
    EXPECT_TRUE(r["closed"].get<bool>());
    EXPECT_EQ(r["shown"], false);

    RemoteConfigManager::interstitialCappingTime = 30;
    // Stored 1 is level 2, the first one allowed to show an interstitial.
    Run("pref set current_game_level 1 int");
    r = Run("ads interstitial End_Level");
    EXPECT_TRUE(r["shown"].get<bool>());
    EXPECT_FALSE(r["closed"].get<bool>()) << "it closes when the ad is gone";
    // An accepted interstitial starts after half a second; 0.6 steps just past that.
    StepSeconds(0.6f);
    EXPECT_EQ(Ads()["showing"], "interstitial");
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return Ads()["showing"] == ""; }, 5.0f));
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Ads()["capping"]["capped"].get<bool>());
    // With the next ad in hand, the refusal below can only come from the capping time.
    ASSERT_TRUE(StepUntil([&] { return Loaded("interstitial"); }, 5.0f)) << "the next one loads";
    r = Run("ads interstitial End_Level");
    EXPECT_FALSE(r["shown"].get<bool>()) << "within the capping time";
    EXPECT_TRUE(r["closed"].get<bool>());
    StepSeconds(30.0f);
    EXPECT_FALSE(Ads()["capping"]["capped"].get<bool>());
    EXPECT_TRUE(Run("ads interstitial End_Level")["shown"].get<bool>());
    EXPECT_EQ(Ads()["shownCount"]["interstitial"], 1) << "the second waits its half second";
}

TEST_F(AdvertisingTest, DecliningTheReviveWithoutAnInterstitialToShowStillReplays) {
    DieWithAdsLoaded();
    Run("ads script interstitial fail");  // the held one is dropped: the decline finds none
    // The click is tried again until it answers ok, as the button may not accept it yet. A missing
    // "ok" counts as a refusal, and the first success ends the wait.
    ASSERT_TRUE(StepUntil([&] { return Try("click HUD/GameOver/Panel/NoThanks").value("ok", false); }, 5.0f));
    EXPECT_TRUE(StepUntil([&] { return !PlayerDead(); }, 3.0f)) << "the scene was loaded again";
    EXPECT_EQ(Ads()["shownCount"]["interstitial"], 0);
}

TEST_F(AdvertisingTest, ABrokenAdsFileStopsTheStartNamingTheFileAndThePath) {
    testing_support::TempDir content;
    std::filesystem::copy(scenario::CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
    Json ads = scenario::ReadJsonFile(scenario::CONTENT_DIR + "/ads.json");
    ads["formats"]["rewarded"]["fillRate"] = 2.5;
    // The first entry is valid and the second is not, so the message has to carry index 1. All
    // three faults must be reported by a single load.
    ads["formats"]["interstitial"]["script"] = {"complete", "explode"};
    ads["formats"].erase("banner");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader reads it.
    std::ofstream(content.Path() + "/ads.json") << ads.dump(2);

    testing::internal::CaptureStderr();
    const bool ok = holdout::LoadAdNetworkContent(content.Path());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    const std::string file = content.Path() + "/ads.json";
    for (const char* path :
         {"formats.rewarded.fillRate", "formats.interstitial.script[1]", "formats.banner: missing"})
        EXPECT_NE(err.find(file + ": " + path), std::string::npos) << path << " in\n" << err;
    // Nothing of the start was touched: the shipped file still loads.
    EXPECT_TRUE(holdout::LoadAdNetworkContent(scenario::CONTENT_DIR));
}

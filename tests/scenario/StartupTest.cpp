// The start of the game as a player meets it: the start-up scene with its loading bar, the
// services starting one after another, the app-open ad, the no-internet overlay, the game.
#include "ScenarioWorld.h"

#include "foundation/korvane/GameMessages.h"
#include "foundation/korvane/GameUtils.h"
#include "services/AnalyticsServiceManager.h"
#include "services/AppOpenAdManager.h"
#include "services/RemoteConfigManager.h"
#include "services/SdkAutoInitializer.h"
#include "services/Transitions.h"

namespace scenario {
namespace {

class StartupTest : public ScenarioWorld {
protected:
    // Boots for a cold start and opens Preload; its sequence starts on the first frame.
    Korvane::SdkAutoInitializer* ColdStart() {
        firstScene = "preload";
        EXPECT_TRUE(Boot());
        EXPECT_TRUE(app->GetEngine().Scenes().LoadSceneNow("Preload"));
        return Korvane::SdkAutoInitializer::Instance();
    }
    Json Scene() { return Run("scene"); }
    void TearDown() override {
        ScenarioWorld::TearDown();
        RemoteConfigManager::ResetToDefaults();
    }
    // A cold start with app-open ads `enabled` and the remote setting `remoteShow`: `shown` ads
    // appear while Preload is on screen, before the game.
    void ExpectAppOpenAd(bool enabled, bool remoteShow, int shown) {
        Korvane::SdkAutoInitializer* startup = ColdStart();
        startup->enableAppOpenAd = enabled;
        startup->timeLoading = 3.0f;  // the ad loads (1 s) before the bar ends
        // The remote answer, read in the analytics step, says whether to show it.
        const std::string remote = dataDir.Path() + "/remote.json";
        std::ofstream(remote) << "{\"enable_aoa_opengame\": " << (remoteShow ? "true" : "false") << "}";
        AnalyticsServiceManager::SetRemoteConfigSource(remote);
        Run("frames 1");
        bool sawAdInPreload = false;
        ASSERT_TRUE(StepUntil(
            [&] {
                const Json s = Scene();
                if (s["active"] == "Preload" && Run("ads")["showing"] == "appOpen") sawAdInPreload = true;
                return s["active"] == "Main";
            },
            30.0f));
        EXPECT_EQ(sawAdInPreload, shown == 1);
        const Json s = Scene();
        EXPECT_EQ(s["appOpen"]["shown"].get<int>(), shown);
        EXPECT_EQ(s["startup"]["appOpenAdShown"].get<bool>(), shown == 1);
        EXPECT_EQ(Run("ads")["shownCount"]["appOpen"].get<int>(), shown);
    }
    std::string Active() { return Scene()["active"].get<std::string>(); }
    bool InMain() { return Active() == "Main"; }
};

TEST_F(StartupTest, AColdStartReachesMainThroughPreloadWithTheStepsInOrderAndTheBarFull) {
    ColdStart();
    Run("frames 1");
    Json s = Scene();
    EXPECT_EQ(s["active"], "Preload");
    EXPECT_LT(s["startup"]["progressBar"].get<double>(), 0.2);
    EXPECT_TRUE(s["startup"]["running"].get<bool>());

    ASSERT_TRUE(StepUntil([&] { return InMain(); }, 30.0f)) << Scene().dump();
    s = Scene();
    const std::vector<std::string> steps = s["startup"]["steps"];
    const std::vector<std::string> expected = {"ATT", "Attribution", "LoadSceneAsync", "Analytics", "AOA",
                                               "Ads", "LoadSceneAsync Done", "Show AOA", "Activate"};
    EXPECT_EQ(steps, expected);
    EXPECT_DOUBLE_EQ(s["startup"]["progressBar"].get<double>(), 1.0);
    EXPECT_TRUE(s["startup"]["progressDone"].get<bool>());
    EXPECT_TRUE(s["startup"]["finished"].get<bool>());
    // The services are up and the game plays.
    EXPECT_TRUE(Run("analytics")["ready"].get<bool>());
    EXPECT_TRUE(Run("ads")["initialized"].get<bool>());
    EXPECT_TRUE(StepUntil([&] { return Run("ads")["bannerVisible"].get<bool>(); }, 3.0f));
    EXPECT_FALSE(InLevel());
    EXPECT_TRUE(Run("play")["inGameplay"].get<bool>());
    // The game's view opens through the circular transition, which then goes.
    EXPECT_TRUE(s["transition"]["shown"].get<bool>());
    StepSeconds(Transitions::OPEN_SECONDS + 0.5f);
    EXPECT_FALSE(Scene()["transition"]["shown"].get<bool>());
    EXPECT_DOUBLE_EQ(Scene()["transition"]["opening"].get<double>(), 1.0);
}

// Every switch off and no ad: the game shows once the load is held plus the wait, and not
// before the bar has run its whole time.
TEST_F(StartupTest, WithTheSwitchesOffTheGameWaitsForTheWholeBar) {
    Korvane::SdkAutoInitializer* startup = ColdStart();
    startup->enableAppTrackingTransparency = false;
    startup->enableAppOpenAd = false;
    startup->enableAds = false;
    startup->enableAnalyticsService = false;
    startup->timeLoading = 8.0f;
    startup->showAoaWait = 2.0f;
    Run("frames 1");
    const double start = app->GetEngine().GetClock().Time();
    ASSERT_TRUE(StepUntil([&] { return InMain(); }, 20.0f));
    const double took = app->GetEngine().GetClock().Time() - start;
    EXPECT_GE(took, 8.0 - 2 * FRAME);
    EXPECT_LT(took, 8.5);
    const std::vector<std::string> steps = Scene()["startup"]["steps"];
    const std::vector<std::string> expected = {"Attribution", "LoadSceneAsync", "LoadSceneAsync Done", "Show AOA",
                                               "Activate"};
    EXPECT_EQ(steps, expected);
    EXPECT_FALSE(Run("ads")["adsEnabled"].get<bool>());
}

TEST_F(StartupTest, AnAppOpenAdShowsBeforeTheGameWhenItsSwitchIsOn) { ExpectAppOpenAd(true, true, 1); }
TEST_F(StartupTest, NoAppOpenAdWhenTheRemoteSettingSaysNo) { ExpectAppOpenAd(true, false, 0); }
TEST_F(StartupTest, NoAppOpenAdWhenItsSwitchIsOff) { ExpectAppOpenAd(false, true, 0); }

// An app-open ad already loaded when the wait ends shows at once; when it closes the bar
// jumps to full and the game opens before the bar's time.
TEST_F(StartupTest, AnAdReadyAtTheEndOfTheWaitFillsTheBarWhenItCloses) {
    Korvane::SdkAutoInitializer* startup = ColdStart();
    startup->timeLoading = 8.0f;
    startup->showAoaWait = 2.0f;
    Run("frames 1");
    ASSERT_TRUE(StepUntil([&] { return Run("ads")["showing"] == "appOpen"; }, 5.0f));
    EXPECT_LT(Scene()["startup"]["progressBar"].get<double>(), 0.5);
    ASSERT_TRUE(StepUntil([&] { return InMain(); }, 10.0f));
    EXPECT_DOUBLE_EQ(Scene()["startup"]["progressBar"].get<double>(), 1.0);
    EXPECT_LT(app->GetEngine().GetClock().Time(), 8.0);
}

TEST_F(StartupTest, TheNoInternetOverlayShowsWhileTheNetworkIsDownAndGoesWhenItComesBack) {
    StartAt(0);
    StepSeconds(2.5f);
    EXPECT_FALSE(Scene()["internet"]["overlayShown"].get<bool>());
    Run("reachability off");
    ASSERT_TRUE(StepUntil([&] { return Scene()["internet"]["overlayShown"].get<bool>(); }, 2.5f));
    EXPECT_FALSE(Scene()["internet"]["available"].get<bool>());
    StepSeconds(3.0f);
    EXPECT_TRUE(Scene()["internet"]["overlayShown"].get<bool>()) << "it stays while the network is down";
    Run("reachability on");
    ASSERT_TRUE(StepUntil([&] { return !Scene()["internet"]["overlayShown"].get<bool>(); }, 2.5f));
}

// The interstitial's loading card covers the half second before the ad and goes with it.
TEST_F(StartupTest, TheLoadingCardCoversTheWaitBeforeAnInterstitial) {
    StartAt(3);
    ASSERT_TRUE(StepUntil([&] { return Run("ads")["interstitialAvailable"].get<bool>(); }, 5.0f));
    Run("ads interstitial End_Level");
    EXPECT_TRUE(Scene()["loadingAdsShown"].get<bool>());
    ASSERT_TRUE(StepUntil([&] { return Run("ads")["showing"] == "interstitial"; }, 1.0f));
    ASSERT_TRUE(StepUntil([&] { return !Scene()["loadingAdsShown"].get<bool>(); }, 6.0f));
    EXPECT_EQ(Run("ads")["showing"], "");
}

// A scene loader in the menu opens the game once it is loaded and its least time has passed,
// or as soon as an app-open ad closes; it leaves an already open target alone.
TEST_F(StartupTest, ASceneLoaderHoldsTheGameBackForItsLeastTimeUnlessAnAppOpenAdCloses) {
    ASSERT_TRUE(Boot());
    Run("scene load Menu");
    Run("frames 2");
    ASSERT_EQ(Active(), "Menu");

    Run("scene autoload Menu 1");
    StepSeconds(1.0f);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_TRUE(Scene()["autoLoad"]["isLoaded"].get<bool>()) << "the open menu counts as loaded";
    EXPECT_FLOAT_EQ(Scene()["autoLoad"]["loadProgress"].get<float>(), 0.0f) << "and is not loaded again";

    Run("scene autoload Main 3");
    StepSeconds(1.5f);
    Json s = Scene();
    EXPECT_EQ(s["active"], "Menu") << "held back before its least time";
    EXPECT_GE(s["autoLoad"]["loadProgress"].get<float>(), 0.9f) << s.dump();
    EXPECT_FALSE(s["autoLoad"]["activationAllowed"].get<bool>());
    ASSERT_TRUE(StepUntil([&] { return InMain(); }, 3.0f));
    EXPECT_GE(app->GetEngine().GetClock().Time(), 3.0);

    Run("scene load Menu");
    Run("frames 2");
    const double start = app->GetEngine().GetClock().Time();
    Run("scene autoload Main 20");
    StepSeconds(1.5f);
    ASSERT_EQ(Active(), "Menu");
    Korvane::GameUtils::RaiseMessage(Korvane::AppOpenAdMessage{Korvane::AppOpenAdState::CLOSED});
    EXPECT_TRUE(Scene()["autoLoad"]["skipMinLoadingTime"].get<bool>());
    ASSERT_TRUE(StepUntil([&] { return InMain(); }, 1.0f));
    EXPECT_LT(app->GetEngine().GetClock().Time() - start, 4.0);
}

}  // namespace
}  // namespace scenario

/*
 * Plays levels to the player's death and checks the two ways off the game-over panel: a rewarded
 * video that revives, or a refusal that asks for one interstitial and replays the level. Each test
 * loads the main scene and dies through DieInLevel, which returns as soon as the panel is seen, so
 * the waits that follow count from that moment. The bus counters are created after the death and
 * so count only what the choice on the panel brings about.
 */
#include "HudWorld.h"
#include "engine/ui/Button.h"

using Korvane::Ads::AdsNotAvailable;
using Korvane::Ads::Advertisements;
using ui_test::BusCount;
using ui_test::HudWorld;

namespace {

class GameOverPanelTest : public HudWorld {
protected:
    static engine::Button& NoThanks() { return *Find("GameOver/Panel/NoThanks")->GetComponent<engine::Button>(); }
};

}  // namespace

TEST_F(GameOverPanelTest, ReviveTakesAWatchedVideoAndNothingElse) {
    FakeAds* ads = InstallAds();
    Load(2);
    ASSERT_TRUE(DieInLevel());
    EXPECT_EQ(TextOf("GameOver/Panel/Level"), "Level 3") << "the level being played";
    BusCount revived(EventID::Revive);

    ASSERT_TRUE(Tap("GameOver/Panel/Revive")) << "at once, the frame the panel is seen";
    // Comparing the whole list also rules out a second request or an interstitial.
    EXPECT_EQ(ads->asked, std::vector<std::string>{"rewarded:Revive"});
    StepSeconds(1.0f);
    EXPECT_EQ(revived.n, 0) << "not before the video is watched";
    EXPECT_TRUE(Shown("GameOver"));

    // No frame is stepped after the reward, so the event, the hidden panel and the full health
    // must all come within this call.
    ads->EarnReward();
    EXPECT_EQ(revived.n, 1);
    EXPECT_FALSE(Shown("GameOver"));
    EXPECT_EQ(PlayerHealth().currentHealth, PlayerHealth().maximumHealth);
}

TEST_F(GameOverPanelTest, WithoutAnAdNetworkTheReviveOnlyTellsThereIsNoVideo) {
    Load(0);
    ASSERT_TRUE(DieInLevel());
    BusCount revived(EventID::Revive);
    ASSERT_TRUE(Tap("GameOver/Panel/Revive"));
    EXPECT_EQ(Advertisements::Instance()->RewardedRequests(), 1);
    EXPECT_EQ(Advertisements::Instance()->LastPlacement(), "Revive");
    EXPECT_TRUE(AdsNotAvailable::Instance()->IsShown());
    StepSeconds(4.0f);
    EXPECT_EQ(revived.n, 0);
    EXPECT_TRUE(Shown("GameOver"));
    EXPECT_TRUE(Shown("GameOver/Panel/NoThanks")) << "the player may still decline";
}

TEST_F(GameOverPanelTest, NoThanksComesAfterThreeRealSecondsEvenPausedAndIsHiddenAgainWithThePanel) {
    FakeAds* ads = InstallAds();
    Load(1);
    ASSERT_TRUE(DieInLevel());
    GPExecutor::Instance()->PauseGame();
    // These 174 frames and the 6 below make 180, three seconds at 60 frames a second.
    StepSeconds(2.9f);
    EXPECT_FALSE(Shown("GameOver/Panel/NoThanks"));
    StepSeconds(0.1f);
    ASSERT_TRUE(Shown("GameOver/Panel/NoThanks"));
    EXPECT_TRUE(NoThanks().IsInteractable());
    GPExecutor::Instance()->ResumeGame();

    // A revival hides it with the panel; the next death counts three seconds again.
    ASSERT_TRUE(Tap("GameOver/Panel/Revive"));
    ads->EarnReward();
    EXPECT_FALSE(Shown("GameOver"));
    // Created after the reward, so it catches only a level end that comes later than that call.
    BusCount ended(EventID::EndGameLevel);
    ASSERT_TRUE(StepUntil([&] { return ended.n > 0; }, 2.0f));
    StepSeconds(5.0f);
    ASSERT_TRUE(DieInLevel());
    EXPECT_FALSE(Shown("GameOver/Panel/NoThanks"));
    StepSeconds(2.5f);
    EXPECT_FALSE(Shown("GameOver/Panel/NoThanks"));
    // With the 150 frames above, these 36 make 186, just past three seconds.
    StepSeconds(0.6f);
    EXPECT_TRUE(Shown("GameOver/Panel/NoThanks"));
}

TEST_F(GameOverPanelTest, NoThanksTakesOneInterstitialAndReplaysTheSameLevelInAFreshScene) {
    for (const bool network : {true, false}) {
        SCOPED_TRACE(network ? "with an ad network" : "without one");
        FakeAds* ads = network ? InstallAds() : nullptr;
        Load(3);
        // A baseline keeps the check independent of requests counted in the earlier pass.
        const int before = Advertisements::Instance()->InterstitialRequests();
        ASSERT_TRUE(DieInLevel());
        StepSeconds(3.1f);
        // Watches the HUD of the scene being left: once this reference is dead, that scene is gone
        // and the lookups below reach the new one.
        const engine::Ref<UIManager> oldHud(&Hud());
        BusCount oldListener(EventID::StartGameLevel);
        ASSERT_TRUE(Tap("GameOver/Panel/NoThanks", 2)) << "tapped twice in one frame";
        EXPECT_EQ(Advertisements::Instance()->InterstitialRequests(), before + 1) << "clickable once";
        EXPECT_EQ(Advertisements::Instance()->LastPlacement(), "No_Thanks");
        if (ads) {
            EXPECT_EQ(ads->asked, std::vector<std::string>{"interstitial:No_Thanks"});
        }

        ASSERT_TRUE(StepUntil([&] { return !oldHud.IsAlive(); }, 2.0f)) << "the scene is loaded again";
        Step();
        EXPECT_EQ(PlayerSave::CurrentGameLevel(), 3) << "the same level";
        EXPECT_FALSE(Gameplay().IsInGameplay);
        EXPECT_FALSE(Shown("GameOver"));
        EXPECT_TRUE(Shown("PlayButton"));
        ASSERT_TRUE(DieInLevel());
        EXPECT_EQ(oldListener.n, 0) << "the bus was emptied before the reload";
        EXPECT_EQ(TextOf("GameOver/Panel/Level"), "Level 4") << "the shown level number is unchanged";
        // The next pass runs without a network, so the fake must be gone before it loads.
        if (ads) engine::Destroy(ads);
        Step();
    }
}

// The dialogs as a player meets them: modal panels pause the game until the last one closes,
// the back key closes only the top one, the settings switches are stored and obeyed, the
// rating prompt at its levels and the consent answers.
#include "ScenarioWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/LocalUrlOpener.h"
#include "foundation/Observer.h"
#include "services/RemoteConfigManager.h"

namespace {

class DialogsTest : public scenario::ScenarioWorld {
protected:
    void SetUp() override {
        ScenarioWorld::SetUp();
        engine::UrlOpener::SetBackend(nullptr);  // a fresh recording back end
        RemoteConfigManager::ResetToDefaults();
    }
    void TearDown() override {
        RemoteConfigManager::ResetToDefaults();
        ScenarioWorld::TearDown();
    }
    std::vector<std::string> Open() {
        std::vector<std::string> names;
        const scenario::Json state = Run("panel");
        for (const auto& p : state["panels"]) names.push_back(p["name"]);
        return names;
    }
    bool Paused() { return Run("panel")["paused"].get<bool>(); }
    scenario::Json Opened() { return Run("panel")["opened"]; }
    void Back() {
        Run("panel back");
        Run("frames 2");
    }
    float Volume() { return app->GetEngine().GetSubsystem<engine::AudioSystem>().ListenerVolume(); }
    // The bus event the victory banner raises at its end, with the stored level already advanced.
    void EndOfVictoryAt(int storedLevel) {
        Run("pref set current_game_level " + std::to_string(storedLevel) + " int");
        Observer::Instance().Notify(EventID::EndGameLevelData);
        Run("frames 1");
    }
};

}  // namespace

TEST_F(DialogsTest, TheGameIsPausedWhileAnyModalPanelIsOpenAndTheBackKeyClosesOnlyTheTop) {
    StartAt(0);
    Run("step 0.6");
    EXPECT_FALSE(Paused());
    Run("click HUD/SettingsButton");
    Run("step 0.6");
    EXPECT_TRUE(Paused());
    EXPECT_EQ(TimeScale(), 0.0f);
    Run("panel open settings");
    Run("step 0.6");
    ASSERT_EQ(Open(), (std::vector<std::string>{"SettingDialog", "HUD/Settings"})) << "the later one on top";
    const scenario::Json panels = Run("panel")["panels"];
    EXPECT_GT(panels[0]["sortingOrder"].get<int>(), panels[1]["sortingOrder"].get<int>());

    Back();
    EXPECT_EQ(Open(), std::vector<std::string>{"HUD/Settings"}) << "only the top one closed";
    EXPECT_TRUE(Paused()) << "one panel is still open";
    EXPECT_EQ(TimeScale(), 0.0f);

    // Shown again over the HUD's panel, it is lifted above it once more; its own close button
    // (not the back key) takes it off the back stack too.
    Run("panel open settings");
    Run("step 0.6");
    Run("click SettingDialog/Panel/Close");
    EXPECT_EQ(Run("panel")["back"], "HUD/Settings") << "no stale entry eats the next back key";
    Back();
    EXPECT_TRUE(Open().empty());
    EXPECT_FALSE(Paused()) << "the last one closed resumes";
    EXPECT_EQ(TimeScale(), 1.0f);
    Back();  // nothing open: nothing happens
    EXPECT_TRUE(Open().empty());
    EXPECT_FALSE(Paused());

    // The panel pauses a level too, and the level goes on when it closes.
    Run("play");
    Run("step 1");
    ASSERT_TRUE(InLevel());
    Run("panel open settings");
    EXPECT_EQ(TimeScale(), 0.0f);
    Back();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(InLevel());
}

TEST_F(DialogsTest, SettingsDialogSwitchesAreStoredAndObeyedAfterARestart) {
    StartAt(0);
    Run("panel open settings");
    Run("step 0.6");
    Run("click SettingDialog/Panel/Sound/Switch");
    Run("click SettingDialog/Panel/Vibration/Switch");
    EXPECT_EQ(PrefInt("SOUND_ON"), 0);
    EXPECT_EQ(PrefInt("VIBRATION_ON"), 0);
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_FALSE(engine::Haptics::IsActive());
    EXPECT_EQ(PrefInt(scenario::Quoted("Sound On")), 1) << "the HUD's own panel keeps its keys";
    Close();

    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    app->GetEngine().GetSubsystem<engine::AudioSystem>().SetListenerVolume(1.0f);
    Run("panel open settings");
    EXPECT_EQ(Volume(), 0.0f) << "applied when shown";
    EXPECT_FALSE(engine::Haptics::IsActive());
    EXPECT_EQ(Run("find SettingDialog/Panel/Sound/Switch/Off")["active"], true);
    EXPECT_EQ(Run("find SettingDialog/Panel/Sound/Switch/On")["active"], false);
    Run("step 0.6");
    Run("click SettingDialog/Panel/Sound/Switch");  // one tap turns it back on
    EXPECT_EQ(PrefInt("SOUND_ON"), 1);
    EXPECT_EQ(Volume(), 1.0f);
    EXPECT_FALSE(engine::Haptics::IsActive()) << "each switch alone";
}

TEST_F(DialogsTest, TheRatingPromptOpensAtItsLevelsAndTheStoreOnlyForAHighRating) {
    StartAt(0);
    RemoteConfigManager::levelRateGamePopUp = {5, 10, 15};
    EndOfVictoryAt(11);
    EXPECT_TRUE(Open().empty()) << "11 is not in the list";
    EndOfVictoryAt(10);
    ASSERT_EQ(Open(), std::vector<std::string>{"RateGameDialog"});
    EXPECT_TRUE(Paused());

    // The third of five stars, then rate: closed and resumed, no store, asked again later.
    Run("step 0.6");
    Run("click RateGameDialog/Panel/Star3");
    EXPECT_EQ(Run("text RateGameDialog/Panel/Title")["text"], "Enjoying Holdout?");
    Run("click RateGameDialog/Panel/Rate");
    EXPECT_TRUE(Open().empty());
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(Opened().empty());
    EXPECT_NE(PrefInt("CAN_SHOW_RATE"), 1) << "may ask again";

    // No star touched counts as a top rating: the store page opens and it never asks again.
    EndOfVictoryAt(15);
    ASSERT_EQ(Open(), std::vector<std::string>{"RateGameDialog"});
    Run("step 0.6");
    Run("click RateGameDialog/Panel/Rate");
    EXPECT_EQ(Opened(), scenario::Json::array({"market://details?id=com.holdout.game"}));
    EXPECT_EQ(PrefInt("CAN_SHOW_RATE"), 1);
    EndOfVictoryAt(10);
    EXPECT_TRUE(Open().empty());
    EXPECT_FALSE(Paused()) << "the game keeps running";
}

TEST_F(DialogsTest, ConsentAnswersAreStoredAndThePolicyOpensWithoutClosingIt) {
    StartAt(0);
    EXPECT_EQ(PrefInt("ACCEPT_CONSENT"), -1);
    Run("panel open consent");
    EXPECT_EQ(TimeScale(), 0.0f);
    Run("step 0.6");
    Back();
    EXPECT_EQ(Open(), std::vector<std::string>{"ConsentDialog"}) << "the back key does not answer for the player";
    Run("click ConsentDialog/Panel/PrivacyPolicy");
    EXPECT_EQ(Opened(), scenario::Json::array({"https://holdout.example.com/privacy"}));
    EXPECT_EQ(Open(), std::vector<std::string>{"ConsentDialog"});
    Run("click ConsentDialog/Panel/No");
    EXPECT_EQ(PrefInt("ACCEPT_CONSENT"), 0);
    EXPECT_EQ(PrefInt("CAN_SHOW_CONSENT"), 1);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Open().empty());

    // Answered while another panel is open, time stays stopped for that panel.
    Run("click HUD/SettingsButton");
    Run("panel open consent");
    Run("step 0.6");
    Run("click ConsentDialog/Panel/Yes");
    EXPECT_EQ(PrefInt("ACCEPT_CONSENT"), 1);
    EXPECT_EQ(TimeScale(), 0.0f);
    Back();
    EXPECT_EQ(TimeScale(), 1.0f);
}

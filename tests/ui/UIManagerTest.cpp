/*
 * Follows the HUD through a level's start, win, death and revival, and checks which controls are
 * shown at each moment. The tests load a scene, drive it with taps, raised events and stepped
 * time, and then ask what is shown. Delays are checked from both sides, just before and just after
 * they run out. Where a delay counts real time, the game is paused meanwhile to prove it. Barrier
 * damage is followed by a RebuildBarrier event or a level's end before the rebuild button is
 * checked.
 */
#include "HudWorld.h"
#include "base/InteractableInMap.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Prefs.h"
#include "foundation/PrefKeys.h"
#include "kit/PopScale.h"
#include "ui/GameTutorial.h"

using ui_test::BusCount;
using ui_test::HudWorld;

namespace {

// These come and go together around a level. RebuildButton is left out because it also depends on
// barrier damage.
const char* const BETWEEN_LEVELS[] = {"EnvironmentProgress", "SettingsButton", "PlayButton"};

class UIManagerTest : public HudWorld {
protected:
    // A zone for upgrades around `at`, as the stations stand in the map.
    InteractableInMap* Zone(glm::vec3 at) {
        engine::GameObject* o = engine::Instantiate(engine::Prefab{"Zone", [](engine::GameObject& root) {
                                                        root.AddComponent<PopScale>();
                                                        auto* box = root.AddComponent<engine::BoxCollider>();
                                                        // The zone reports overlap instead of blocking. At 3
                                                        // units wide it reaches 1.5 from its centre, so
                                                        // moving it 20 units away surely ends the overlap.
                                                        box->SetIsTrigger(true);
                                                        box->SetSize({3, 1, 3});
                                                        // Kinematic, so physics does not push or drop the
                                                        // zone; it stays where the test puts it.
                                                        root.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
                                                        root.AddComponent<InteractableInMap>();
                                                    }},
                                                    at, glm::quat(1, 0, 0, 0));
        return o->GetComponent<InteractableInMap>();
    }
    static glm::vec3 PlayerAt() { return Tamsk::Utilities::Player()->GetTransform().Position(); }
    static Barrier& SpawnableBarrier() { return *Map().barrierListSpawnable.front().Get(); }
};

}  // namespace

TEST_F(UIManagerTest, AStartedLevelPutsTheBaseControlsAwayAndShowsTheBarHalfARealSecondLater) {
    Load(5);
    for (const char* name : BETWEEN_LEVELS) EXPECT_TRUE(Shown(name)) << name;
    EXPECT_FALSE(Shown("ProgressBar"));
    // Damage brings the rebuild button up first; otherwise its absence after the start would prove
    // nothing.
    SpawnableBarrier().health->SufferDamage(1, 0.0f);
    Raise<EventID::RebuildBarrier>();
    ASSERT_TRUE(Shown("RebuildButton"));
    StepSeconds(0.5f);

    ASSERT_TRUE(Tap("PlayButton"));
    GPExecutor::Instance()->PauseGame();  // real time: a paused game still gets its bar
    // 0.4 s is still short of the half second, and the 0.1 s step below completes it.
    StepSeconds(0.4f);
    for (const char* name : BETWEEN_LEVELS) EXPECT_FALSE(Shown(name)) << name << " closed";
    EXPECT_FALSE(Shown("RebuildButton"));
    EXPECT_FALSE(Shown("ProgressBar"));
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown("ProgressBar"));
}

TEST_F(UIManagerTest, AWinPlaysTheBannerWhoseEndRaisesEndGameLevelDataOnceThenTheBaseReturns) {
    // Before the basic tutorial, with its steps done (as Load leaves them), the tutorial brings the play button back;
    // after it the HUD does itself.
    for (const int stored : {0, 4}) {
        SCOPED_TRACE("stored level " + std::to_string(stored));
        Load(stored);
        // Decides which path returns the play button: stored 0 has the tutorial object, stored 4
        // does not.
        const bool tutorial = engine::FindObjectOfType<GameTutorial>() != nullptr;
        EXPECT_EQ(tutorial, stored == 0);
        BusCount ended(EventID::EndGameLevelData);
        ASSERT_TRUE(WinLevel());
        EXPECT_EQ(PlayerSave::CurrentGameLevel(), stored + 1);
        EXPECT_TRUE(Hud().confetti->IsPlaying());
        EXPECT_TRUE(Shown("Victory"));
        EXPECT_FALSE(Shown("ProgressBar"));
        // Stored counts from zero and the win has already added one: from stored 0 it becomes 1,
        // shown as "Level 2".
        EXPECT_EQ(TextOf("Victory/Level"), "Level " + std::to_string(stored + 2)) << "the advanced level";
        for (const char* name : BETWEEN_LEVELS) EXPECT_FALSE(Shown(name)) << name;
        EXPECT_EQ(ended.n, 0) << "not before the banner has ended";

        // Slow motion: 2 real seconds at 0.2, then the banner's 0.5 s up and 0.3 s down of game time.
        ASSERT_TRUE(StepUntil([&] { return ended.n > 0; }, 4.0f));
        // The level is noted as the event arrives, so this fails if the event comes before the
        // save is advanced.
        EXPECT_EQ(ended.levels, std::vector<int>{stored + 1}) << "its listeners see the advanced level";
        EXPECT_FALSE(Shown("Victory"));
        // Long enough for the base controls to return and for a second, unwanted event to show up.
        StepSeconds(3.0f);
        EXPECT_EQ(ended.n, 1) << "exactly once";
        for (const char* name : BETWEEN_LEVELS) EXPECT_TRUE(Shown(name)) << name;
        EXPECT_FALSE(Shown("ProgressBar"));
        EXPECT_FALSE(Gameplay().IsInGameplay);
    }
}

TEST_F(UIManagerTest, TheHudBringsThePlayButtonBackOnlyPastTheLevelAndRebuildTutorials) {
    Load(0);
    // With the tutorial object gone, nothing but the HUD's own rule can bring the button back.
    engine::Destroy(&engine::FindObjectOfType<GameTutorial>()->GetGameObject());
    ASSERT_TRUE(WinLevel());
    StepSeconds(5.0f);
    // Proves that the base has returned, so the missing play button is not just late.
    EXPECT_TRUE(Shown("EnvironmentProgress"));
    EXPECT_FALSE(Shown("PlayButton")) << "level 2 waits for the tutorial";

    // With the rebuild step done, a win from level 3 on brings it back.
    engine::Prefs::SetInt(PrefKeys::REBUILD_TUTORIAL, 1);
    // Started directly, as there is no play button to tap. This win takes the stored level from 1
    // to 2, which is shown level 3.
    GPExecutor::Instance()->StartGame();
    ASSERT_TRUE(WinLevel());
    StepSeconds(5.0f);
    EXPECT_TRUE(Shown("PlayButton"));
}

TEST_F(UIManagerTest, ADeathOpensTheGameOverPanelOneRealSecondLaterAndARevivalClosesIt) {
    FakeAds* ads = InstallAds();
    Load(0);
    ASSERT_TRUE(Tap("PlayButton"));
    ASSERT_TRUE(KillNext(1));
    // Past the bar's half-second delay, so the bar is up before the death.
    StepSeconds(0.6f);
    ASSERT_TRUE(Shown("ProgressBar"));
    PlayerHealth().SetDeath();
    GPExecutor::Instance()->PauseGame();  // the panel comes on real time
    StepSeconds(0.9f);
    EXPECT_FALSE(Shown("GameOver"));
    EXPECT_TRUE(Shown("ProgressBar"));
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown("GameOver"));
    EXPECT_FALSE(Shown("ProgressBar"));
    EXPECT_FALSE(Shown("InventoryButton"));
    // The revival and the win after it need game time running again.
    GPExecutor::Instance()->ResumeGame();

    ASSERT_TRUE(Tap("GameOver/Panel/Revive"));
    // The tap merely asks for the ad; the revival follows once the reward is earned.
    EXPECT_EQ(ads->asked, std::vector<std::string>{"rewarded:Revive"});
    ads->EarnReward();
    EXPECT_FALSE(Shown("GameOver"));
    EXPECT_TRUE(Shown("ProgressBar"));
    EXPECT_FALSE(Shown("InventoryButton")) << "the first environment's third room is still closed";
    EXPECT_GT(PlayerHealth().currentHealth, 0);

    // Counted from after the revival, so the win has to come from it. No further enemy is killed
    // by the test.
    BusCount ended(EventID::EndGameLevel);
    ASSERT_TRUE(StepUntil([&] { return ended.n > 0; }, 1.0f)) << "the revival clears the field and wins";
    EXPECT_EQ(PlayerSave::CurrentGameLevel(), 1);
}

TEST_F(UIManagerTest, TheRebuildButtonShowsExactlyWhenASpawnableBarrierIsDamagedAfterTheBasicTutorial) {
    // The two sides of the limit: stored 3 is the fourth level, stored 4 the fifth.
    for (const int stored : {3, 4}) {
        SCOPED_TRACE("stored level " + std::to_string(stored));
        Load(stored);
        const bool passed = stored == 4;
        EXPECT_FALSE(Shown("RebuildButton"));

        // A barrier of a closed room does not count.
        Barrier* closed = nullptr;
        // Picks a barrier whose object is inactive in the scene, which marks its room as closed.
        for (const engine::Ref<Health>& h : Map().barrierListEvent)
            if (!h->GetGameObject().ActiveInHierarchy()) closed = h->GetGameObject().GetComponent<Barrier>();
        ASSERT_NE(closed, nullptr);
        // Set directly to leave it clearly damaged, so the button stays hidden because of the room
        // and not for lack of damage.
        closed->health->currentHealth = 1;
        Raise<EventID::RebuildBarrier>();
        EXPECT_FALSE(Shown("RebuildButton"));

        Barrier& b = SpawnableBarrier();
        b.health->SufferDamage(5, 0.0f);
        Raise<EventID::RebuildBarrier>();
        // The same damage gives different answers: hidden for stored 3, shown for stored 4.
        EXPECT_EQ(Shown("RebuildButton"), passed);

        b.health->ResetHealthWithModel();
        Raise<EventID::RebuildBarrier>();
        EXPECT_FALSE(Shown("RebuildButton"));

        // A level that ends with a damaged barrier offers the rebuild with the base.
        ASSERT_TRUE(Tap("PlayButton"));
        ASSERT_TRUE(KillNext(1));
        b.health->SufferDamage(5, 0.0f);
        // The win raises stored 3 to 4, so this time both runs expect the button, unlike the check
        // above.
        ASSERT_TRUE(WinLevel());
        StepSeconds(3.0f);
        EXPECT_TRUE(Shown("EnvironmentProgress"));
        EXPECT_TRUE(Shown("RebuildButton")) << "the basic tutorial is passed from the fifth level on";
    }
}

TEST_F(UIManagerTest, UpgradeZonesTakeThePlayButtonAwayBetweenLevelsOnly) {
    Load(5);
    // Both buttons must be up beforehand, so that the zone has something to hide.
    SpawnableBarrier().health->SufferDamage(1, 0.0f);
    Raise<EventID::RebuildBarrier>();
    ASSERT_TRUE(Shown("RebuildButton"));
    InteractableInMap* zone = Zone(PlayerAt());
    // Physics needs steps to notice the overlap; the zone's own flag is checked before the HUD is.
    Step(2);
    ASSERT_TRUE(zone->InInteractableZone);
    EXPECT_FALSE(Shown("PlayButton")) << "hidden at once";
    EXPECT_FALSE(Shown("RebuildButton"));
    zone->GetTransform().SetPosition(PlayerAt() + glm::vec3(20, 0, 0));
    Step(2);
    ASSERT_FALSE(zone->InInteractableZone);
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_TRUE(Shown("RebuildButton"));

    // The barrier tutorial keeps the button away when the player leaves.
    Hud().isDoingBarrierTut = true;
    zone->GetTransform().SetPosition(PlayerAt());
    Step(2);
    zone->GetTransform().SetPosition(PlayerAt() + glm::vec3(20, 0, 0));
    Step(2);
    EXPECT_FALSE(Shown("PlayButton"));
    Hud().isDoingBarrierTut = false;
    // Clearing the flag is followed by an explicit refresh, because the player has already left
    // and no new zone event is due.
    Hud().SetPlayAndRebuildBtnActive();
    StepSeconds(0.5f);

    // During a level the zones change nothing on the HUD.
    ASSERT_TRUE(Tap("PlayButton"));
    // Beyond the half-second delay, so the bar is already up when the events arrive.
    StepSeconds(1.0f);
    // Raised by hand, without moving the zone. The leaving event matters most, since between
    // levels it brings the play button back.
    Raise<EventID::InUpgradeZone>();
    Raise<EventID::OutUpgradeZone>();
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown("PlayButton"));
    EXPECT_TRUE(Shown("ProgressBar"));
}

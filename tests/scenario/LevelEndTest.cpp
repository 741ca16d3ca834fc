// A level of the real game from the play button to its end: won by the player's gun, lost by
// standing in the horde, then revived for a video or declined.
#include "ScenarioWorld.h"

#include <algorithm>

#include "data/Utilities.h"
#include "engine/core/Ref.h"
#include "gameplay/GPBase.h"

using scenario::BusListener;
using scenario::FRAME;
using scenario::Json;
using scenario::ScenarioWorld;
using scenario::WaveSize;

namespace {

constexpr float SLOW_SCALE = 0.2f;
constexpr double SLOW_SECONDS = 2.0;
constexpr double GAME_OVER_DELAY = 1.0;
constexpr double NO_THANKS_DELAY = 3.0;
// The first level whose wave overruns a player who stands still with the first rifle.
constexpr int DEADLY_LEVEL = 3;
const std::string REVIVE = "HUD/GameOver/Panel/Revive";
const std::string NO_THANKS = "HUD/GameOver/Panel/NoThanks";

class LevelEndTest : public ScenarioWorld {
protected:
    // Plays the deadly level standing still until the player falls; the real time of the death.
    double DieStandingStill() {
        EXPECT_TRUE(Run("play")["inGameplay"].get<bool>());
        EXPECT_TRUE(StepUntil([&] { return PlayerDead(); }, 90.0f)) << "the horde never reached the player";
        return RealTime();
    }
    std::string Panel() {
        const Json p = Run("game")["panel"];
        return p.is_null() ? "" : p.get<std::string>();
    }
};

}  // namespace

TEST_F(LevelEndTest, AWaveClearedByThePlayersGunWinsInSlowMotionAndTheNextLevelPlaysInTheSameScene) {
    StartAt(0);
    const engine::Ref<GPBase> gameplay(Tamsk::Utilities::Gameplay());
    ASSERT_TRUE(gameplay);
    ForgetEvents();
    ASSERT_TRUE(WinStandingStill());

    // The frame the wave is cleared: the level counter has moved and slow motion has begun.
    const double clearedAt = RealTime();
    EXPECT_EQ(PrefInt("current_game_level"), 1);
    EXPECT_FLOAT_EQ(TimeScale(), SLOW_SCALE);
    const Json spawner = Run("map spawner")["spawner"];
    EXPECT_EQ(spawner["total"], WaveSize(0));
    EXPECT_EQ(spawner["spawned"], WaveSize(0)) << "the wave came in full";
    EXPECT_EQ(spawner["active"], 0);
    EXPECT_EQ(EventsNamed("ZombieDead").size(), static_cast<size_t>(WaveSize(0)));

    ASSERT_TRUE(StepUntil([&] { return TimeScale() != SLOW_SCALE; }, 3.0f));
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_GE(RealTime() - clearedAt, SLOW_SECONDS - FRAME / 2) << "two real seconds of slow motion";
    EXPECT_LE(RealTime() - clearedAt, SLOW_SECONDS + 1.5 * FRAME);

    ASSERT_TRUE(StepUntil([&] { return !EventsNamed("EndGameLevelData").empty(); }, 10.0f));
    const std::vector<size_t> ended = EventsNamed("EndGameLevel");
    const std::vector<size_t> presented = EventsNamed("EndGameLevelData");
    ASSERT_EQ(ended.size(), 1u);
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_LT(EventsNamed("ZombieDead").back(), ended[0]) << "the level ends after the last death";
    EXPECT_LT(ended[0], presented[0]);

    // Level 2 (stored 1) in the same scene: a new wave of its own size comes.
    ASSERT_TRUE(StepUntil([&] { return Try("play").value("ok", false); }, 10.0f)) << "the play button came back";
    EXPECT_TRUE(gameplay) << "no reload between levels";
    EXPECT_EQ(Tamsk::Utilities::Gameplay(), gameplay.Get());
    EXPECT_TRUE(InLevel());
    EXPECT_EQ(Run("map spawner")["spawner"]["total"], WaveSize(1));
    EXPECT_TRUE(StepUntil([&] { return Run("zombie list")["count"].get<int>() > 0; }, 10.0f));
    EXPECT_EQ(PrefInt("current_game_level"), 1) << "the counter moves at the end of a level only";
}

TEST_F(LevelEndTest, ADeathFreezesTheHordeOpensTheGameOverPanelASecondLaterAndAWatchedVideoWinsTheLevel) {
    StartAt(DEADLY_LEVEL);
    FakeAds* ads = InstallAds();
    const double diedAt = DieStandingStill();
    ASSERT_FALSE(::testing::Test::HasFailure());

    ASSERT_TRUE(StepUntil([&] { return Panel() == "GameOver"; }, 2.0f));
    EXPECT_GE(RealTime() - diedAt, GAME_OVER_DELAY - FRAME / 2) << "not before one real second";
    EXPECT_LE(RealTime() - diedAt, GAME_OVER_DELAY + 1.5 * FRAME);
    // Every zombie still standing is frozen; one already falling keeps dying.
    size_t frozen = 0;
    for (const Json& z : Zombies()) {
        if (z["state"] == "Die") continue;
        EXPECT_EQ(z["state"], "PlayerDeath") << z.dump();
        ++frozen;
    }
    ASSERT_GT(frozen, 0u) << "the horde that killed the player is still there";
    EXPECT_TRUE(InLevel()) << "the level stays running under the panel";

    // The player taps revive and watches the video to the end.
    ForgetEvents();
    const int spawned = Run("map spawner")["spawner"]["spawned"].get<int>();
    Run("click " + REVIVE);
    EXPECT_EQ(ads->asked, std::vector<std::string>{"rewarded:Revive"});
    Run("frames 30");
    EXPECT_TRUE(EventsNamed("Revive").empty()) << "no revival before the video ends";
    ads->EarnReward();
    ASSERT_TRUE(StepUntil([&] { return !InLevel(); }, 5.0f)) << "with the field cleared the level is won";

    EXPECT_EQ(EventsNamed("Revive").size(), 1u);
    EXPECT_EQ(EventsNamed("ZombieDead").size(), frozen) << "every zombie on the field died, once";
    EXPECT_EQ(EventsNamed("EndGameLevel").size(), 1u);
    EXPECT_EQ(Run("map spawner")["spawner"]["spawned"], spawned) << "no more of the wave came";
    EXPECT_EQ(PrefInt("current_game_level"), DEADLY_LEVEL + 1);
    EXPECT_FALSE(PlayerDead());
    EXPECT_TRUE(Run("player")["control"].get<bool>()) << "the player steers again";
    for (const Json& z : Zombies()) EXPECT_EQ(z["state"], "Die") << z.dump();
    EXPECT_EQ(Panel(), "");
}

TEST_F(LevelEndTest, DecliningTheReviveReloadsTheSceneOnAnEmptiedBusAndKeepsTheProgress) {
    StartAt(DEADLY_LEVEL);
    InstallAds();
    DieStandingStill();
    ASSERT_TRUE(StepUntil([&] { return Panel() == "GameOver"; }, 2.0f));
    const double shownAt = RealTime();
    const engine::Ref<GPBase> oldGameplay(Tamsk::Utilities::Gameplay());
    const BusListener oldListener(EventID::StartGameLevel);

    // The player taps "no thanks" the moment it can be tapped.
    ASSERT_TRUE(StepUntil([&] { return Try("click " + NO_THANKS).value("ok", false); }, 5.0f));
    EXPECT_GE(RealTime() - shownAt, NO_THANKS_DELAY - FRAME / 2) << "it cannot be tapped before it appears";
    const int gold = PrefInt("gold");
    ASSERT_GT(gold, 0) << "the lost level paid some gold to keep";
    ForgetEvents();
    ASSERT_TRUE(StepUntil([&] { return !oldGameplay; }, 3.0f)) << "the scene is loaded again";
    Run("frames 1");
    ASSERT_NE(Tamsk::Utilities::Gameplay(), nullptr) << "a new gameplay object";
    EXPECT_FALSE(EventsNamed("GoldChange").empty()) << "the new scene showed the stored gold";

    EXPECT_EQ(PrefInt("current_game_level"), DEADLY_LEVEL) << "the same level again";
    EXPECT_EQ(PrefInt("gold"), gold);
    EXPECT_EQ(Run("game")["gold"], gold);
    EXPECT_FALSE(PlayerDead());
    EXPECT_EQ(Panel(), "");
    EXPECT_TRUE(Run("play")["inGameplay"].get<bool>()) << "the level can be played again";
    EXPECT_EQ(EventsNamed("StartGameLevel").size(), 1u);
    EXPECT_EQ(oldListener.calls, 0) << "a listener of the old scene is not called after the reload";
    EXPECT_EQ(Run("map spawner")["spawner"]["total"], WaveSize(DEADLY_LEVEL));
}

// Guards, traps or the drone may finish the horde off while the player lies dead: the level is
// still lost until a revival (which wins it), and declining replays it; the player is never left
// dead in the base without control.
TEST_F(LevelEndTest, AFieldEmptiedWhileThePlayerLiesDeadIsNoVictory) {
    StartAt(DEADLY_LEVEL);
    FakeAds* ads = InstallAds();
    DieStandingStill();
    ForgetEvents();
    for (size_t i = 0; i < Zombies().size(); ++i)
        if (Zombies()[i]["state"] != "Die") Run("zombie kill " + std::to_string(i));
    ASSERT_TRUE(StepUntil([&] { return Run("map spawner")["spawner"]["active"].get<int>() == 0; }, 5.0f));
    ASSERT_TRUE(StepUntil([&] { return Panel() == "GameOver"; }, 2.0f));
    StepSeconds(2.0f);
    EXPECT_TRUE(EventsNamed("EndGameLevel").empty()) << "no victory with the player dead";
    EXPECT_TRUE(InLevel());
    EXPECT_EQ(PrefInt("current_game_level"), DEADLY_LEVEL);
    EXPECT_EQ(Panel(), "GameOver");

    // The video still brings the player back, and that wins the level.
    Run("click " + REVIVE);
    ads->EarnReward();
    ASSERT_TRUE(StepUntil([&] { return !InLevel(); }, 5.0f));
    EXPECT_EQ(EventsNamed("EndGameLevel").size(), 1u);
    EXPECT_EQ(PrefInt("current_game_level"), DEADLY_LEVEL + 1);
    EXPECT_TRUE(Run("player")["control"].get<bool>());
}

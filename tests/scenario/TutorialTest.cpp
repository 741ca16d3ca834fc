// The first-run tutorial as a new player meets it: the move hint, the arrow to play, the
// first room, the damage upgrade at the gun station, the rebuild of a smashed barrier; each
// step stored so that a restart resumes it, and nothing of it once all are done.
#include "ScenarioWorld.h"

using scenario::Json;
using scenario::ScenarioWorld;

namespace {

class TutorialTest : public ScenarioWorld {
protected:
    void SetUp() override {
        ScenarioWorld::SetUp();
        newPlayerTutorial = true;
    }
    Json Tutorial() { return Run("tutorial"); }
    Json Step() { return Tutorial()["step"]; }
    int Flag(const char* key) { return Tutorial()["flags"][key].get<int>(); }
    bool Shown(const std::string& path) { return Try("find " + path).value("active", false); }

    // Moves off the start, which the move step waits for.
    void Move() { Run("walkto 0 -7"); }
    // Plays a level standing still, then waits out the banner and the 2 s after the win.
    void WinLevel() {
        ASSERT_TRUE(WinStandingStill());
        StepSeconds(4.0f);
    }
    // The first spawn barrier is damaged at the end of a level.
    bool FirstBarrierDamaged() {
        const Json b = Run("map barriers")["barriers"][0];
        return b["hp"].get<int>() < b["maxHp"].get<int>();
    }
};

}  // namespace

TEST_F(TutorialTest, AFreshStoreRunsTheFourStepsInOrderAndNeverAgainAfterTheLast) {
    StartAt(0);
    EXPECT_EQ(Step(), "move");
    EXPECT_TRUE(Shown("Tutorial/DragToMove"));
    EXPECT_EQ(Run("text Tutorial/DragToMove/Text")["text"], "Drag to move");
    EXPECT_FALSE(Try("play").value("ok", true)) << "no play button before the first move";

    Move();
    EXPECT_EQ(Step(), "arrow");
    EXPECT_TRUE(Shown("Tutorial/ArrowStart"));
    EXPECT_TRUE(Shown("HUD/PlayButton"));
    WinLevel();
    EXPECT_EQ(Flag("drag_to_move_tutorial"), 1) << "stored after the first win";
    EXPECT_EQ(Step(), "openRoom");
    EXPECT_FALSE(Shown("HUD/PlayButton"));

    // The hint, then the blocker takes the gold.
    EXPECT_TRUE(Shown("Tutorial/UnlockRoom"));
    Run("pref set gold 500 int");
    Run("walkto -5 -2.6");
    ASSERT_TRUE(StepUntil([&] { return Flag("unlock_room_tutorial") == 1; }, 10.0f)) << Run("map blockers").dump();
    EXPECT_FALSE(Shown("Tutorial/UnlockRoom"));
    EXPECT_EQ(Step(), "upgradeGun");
    EXPECT_TRUE(Shown("Tutorial/ArrowUpgradeArea"));

    // Another station's zone does not take the step (nor the player's control).
    WalkOnto("StationDefense");
    EXPECT_FALSE(Shown("ArrowUpgradeButton"));
    WalkOnto("StationGun");
    EXPECT_TRUE(Shown("ArrowUpgradeButton")) << "the arrow sits over the damage button";
    EXPECT_TRUE(Shown("Tutorial/TransparentPanel"));
    const Json before = Run("game")["player"];
    Run("stick 1 0");
    StepSeconds(0.5f);
    EXPECT_NEAR(Run("game")["player"]["x"].get<double>(), before["x"].get<double>(), 0.01) << "control is off";
    Run("stick 0 0");
    Buy("StationGun", "UpgradeDamage");
    EXPECT_EQ(Flag("upgrade_gun_tutorial"), 1);
    EXPECT_FALSE(Shown("Tutorial/TransparentPanel"));

    // The rebuild step runs at the end of the first level that leaves the first spawn barrier
    // damaged (it may have begun with the first win); it holds the play button until the
    // barrier is walked into.
    for (int level = 1; level < 4 && Step() != "rebuild"; ++level) {
        EXPECT_EQ(Step(), "arrow");
        Run("walkto 0 -9");
        ASSERT_TRUE(WinStandingStill());
        const bool damaged = FirstBarrierDamaged();
        StepSeconds(4.0f);
        if (!damaged) {
            EXPECT_TRUE(Shown("HUD/PlayButton")) << "not held without a damaged first barrier";
        }
    }
    ASSERT_EQ(Step(), "rebuild") << "a tutorial level damaged the first barrier";
    EXPECT_EQ(Run("text Tutorial/RebuildBarrier/Text")["text"], "Walk into the broken barrier");
    EXPECT_FALSE(Shown("HUD/PlayButton"));
    Run("walkto -9.2 -9");
    ASSERT_TRUE(StepUntil([&] { return Flag("rebuild_tutorial") == 1; }, 10.0f)) << Run("map barriers").dump();
    EXPECT_FALSE(Shown("Tutorial/RebuildBarrier"));
    EXPECT_TRUE(Shown("HUD/PlayButton")) << "the arrow brings it back";
    ASSERT_EQ(Flag("rebuild_tutorial"), 1) << "a barrier was damaged in the tutorial levels";

    // A restart runs none of it again.
    Close();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    StepSeconds(3.0f);
    EXPECT_EQ(Step(), nullptr);
    EXPECT_EQ(Tutorial()["next"], nullptr);
    for (const char* hint : {"DragToMove", "UnlockRoom", "ArrowUpgradeArea", "RebuildBarrier", "ArrowStart"})
        EXPECT_FALSE(Shown(std::string("Tutorial/") + hint)) << hint;
    EXPECT_TRUE(Run("play")["inGameplay"].get<bool>());
}

TEST_F(TutorialTest, QuittingInTheMiddleOfAStepResumesAtThatStep) {
    StartAt(0);
    Move();
    EXPECT_EQ(Step(), "arrow");
    // Moved but not yet won: the move step is not stored and comes again.
    Close();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(Step(), "move");
    EXPECT_EQ(Flag("drag_to_move_tutorial"), 0);

    Move();
    WinLevel();
    ASSERT_EQ(Step(), "openRoom");
    Close();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(Step(), "openRoom");
    EXPECT_FALSE(Shown("Tutorial/DragToMove"));
    EXPECT_FALSE(Shown("HUD/PlayButton"));
    StepSeconds(2.5f);
    EXPECT_TRUE(Shown("Tutorial/UnlockRoom"));
    EXPECT_TRUE(Shown("Tutorial/CamTut")) << "the room is shown for two seconds";
    StepSeconds(2.0f);
    EXPECT_FALSE(Shown("Tutorial/CamTut"));
}

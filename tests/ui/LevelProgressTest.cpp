// The level progress bar during a level and the environment progress between levels.
#include "HudWorld.h"
#include "data/GameDatabase.h"
#include "ui/EnvironmentProgress.h"
#include "ui/ProgressBar.h"

using ui_test::HudWorld;

namespace {

// Compares the bar's own numbers with the fill that is drawn. The two differ while the fill is
// animating, so tests check the target at once and the fill only after a wait.
class LevelProgressTest : public HudWorld {
protected:
    static ProgressBar& Bar() { return *Find("ProgressBar")->GetComponent<ProgressBar>(); }
    static float Fill() { return Bar().imageFill->GetFillAmount(); }
    // The wave of a stored level, from the shipped design data.
    static int Wave(size_t storedLevel) {
        int n = 0;
        // One entry per zombie type, added up: counts of 3 and 2 would make a wave of 5. A stored
        // level beyond the data throws from at().
        for (int count : Tamsk::Utilities::GameDB()->mapData.zombieSpawnAmount.at(storedLevel).zombieType) n += count;
        return n;
    }
    static EnvironmentProgress& Environment() {
        return *Find("EnvironmentProgress")->GetComponent<EnvironmentProgress>();
    }
    // The step pictures as 'd' (played), 'c' (current), 'n' (to come).
    static std::string Steps() {
        const EnvironmentProgress& e = Environment();
        std::string out;
        // Gives one letter per picture, so comparing the string checks the number of steps as well
        // as their state; a sprite outside the three known ones shows as '?'. It reads sprites,
        // not visibility, and so works on a hidden bar too.
        for (const engine::Ref<engine::Image>& step : e.environmentBarSteps) {
            const std::string& sprite = step->GetSprite();
            out += sprite == e.environmentBarStepFillSprites[0]   ? 'd'
                   : sprite == e.environmentBarStepFillSprites[1] ? 'c'
                   : sprite == e.environmentBarStepFillSprites[2] ? 'n'
                                                                  : '?';
        }
        return out;
    }
};

}  // namespace

TEST_F(LevelProgressTest, TheBarFillsByKillsOverTheWaveAndNamesThisLevelAndTheNext) {
    Load(2);
    const float wave = static_cast<float>(Wave(2));
    ASSERT_TRUE(Tap("PlayButton"));
    ASSERT_TRUE(KillNext(1)) << "a kill before the bar is up counts too";
    ASSERT_TRUE(StepUntil([] { return Shown("ProgressBar"); }, 1.0f));
    EXPECT_EQ(Spawner().totalZombieInWave, Wave(2));
    EXPECT_EQ(TextOf("ProgressBar/Current"), "3");
    EXPECT_EQ(TextOf("ProgressBar/Next"), "4");
    ASSERT_TRUE(KillNext(1));
    // KillNext returns right after its last kill without stepping a frame, so the count and the
    // target must already be up to date. The kill made before the bar appeared is the first of the
    // two.
    EXPECT_EQ(Bar().zombieKilled, 2);
    EXPECT_FLOAT_EQ(Bar().targetValue, 2.0f / wave);
    StepSeconds(1.1f);
    EXPECT_NEAR(Fill(), 2.0f / wave, 1e-4f) << "animated there on game time";
    ASSERT_TRUE(KillNext(2));
    StepSeconds(1.1f);
    EXPECT_NEAR(Fill(), 4.0f / wave, 1e-4f);
}

TEST_F(LevelProgressTest, EachLevelStartsTheCountAgainFromAFullBar) {
    Load(0);
    ASSERT_TRUE(WinLevel());
    // Time for the base to come back, since the play button can be tapped only when it is shown
    // and uncovered.
    StepSeconds(5.0f);
    ASSERT_TRUE(Tap("PlayButton"));
    EXPECT_EQ(Bar().zombieKilled, 0);
    EXPECT_TRUE(Bar().isStartLevel);
    StepSeconds(0.5f);
    ASSERT_TRUE(Shown("ProgressBar"));
    // Not exactly 1, because the bar has been on its way down to 0 since it appeared.
    EXPECT_GT(Fill(), 0.95f) << "shown full at the start of a level";
    EXPECT_FLOAT_EQ(Bar().targetValue, 0.0f) << "and emptying";
    EXPECT_EQ(TextOf("ProgressBar/Current"), "2");
    ASSERT_TRUE(KillNext(1));
    // Stored level 1 is the second level. The kills of the level just won would make this fraction
    // larger.
    EXPECT_FLOAT_EQ(Bar().targetValue, 1.0f / static_cast<float>(Wave(1))) << "kills of this wave only";
}

TEST_F(LevelProgressTest, ShownAgainAfterADeathTheBarEmptiesWithoutRefilling) {
    FakeAds* ads = InstallAds();
    Load(2);
    const float wave = static_cast<float>(Wave(2));
    ASSERT_TRUE(Tap("PlayButton"));
    ASSERT_TRUE(KillNext(3));
    StepSeconds(1.1f);
    ASSERT_NEAR(Fill(), 3.0f / wave, 1e-4f);
    // The level is already running, so DieInLevel skips the play button and the three kills stay
    // on the bar.
    ASSERT_TRUE(DieInLevel());
    EXPECT_FALSE(Bar().isStartLevel);
    ASSERT_TRUE(Tap("GameOver/Panel/Revive"));
    ads->EarnReward();
    ASSERT_TRUE(Shown("ProgressBar"));
    // Read with no frame stepped since the reward, so the fill still stands at three kills. The
    // bound of one half also needs a wave of more than six zombies.
    EXPECT_LT(Fill(), 0.5f) << "no jump to full";
    EXPECT_NEAR(Fill(), 3.0f / wave, 1e-4f) << "no jump to full";
    EXPECT_FLOAT_EQ(Bar().targetValue, 0.0f) << "it empties";
    EXPECT_EQ(Bar().zombieKilled, Spawner().zombieSpawnedCount) << "the revival's kills count too";
}

TEST_F(LevelProgressTest, TheEnvironmentBarMarksPlayedCurrentAndComingSteps) {
    Load(0);
    EXPECT_EQ(Steps(), "cnnnnnnnnn");
    EXPECT_EQ(TextOf("EnvironmentProgress/Level"), "LEVEL 1");
    EXPECT_EQ(Environment().currEnvironmentImg->GetSprite(), "icon_env_0");
    EXPECT_EQ(Environment().nextEnvironmentImg->GetSprite(), "icon_env_1");
    EXPECT_EQ(TextOf("EnvironmentProgress/CurrentName"), "WORLD 1");
    EXPECT_EQ(TextOf("EnvironmentProgress/NextName"), "WORLD 2");

    struct Case {
        int stored;
        const char* steps;
    };
    // Ten steps make an environment, so the place on the bar is the stored level modulo ten: 13
    // gives three played, the fourth current and six to come. The level text does not wrap and
    // reads LEVEL 14.
    const Case cases[] = {
        {4, "ddddcnnnnn"},   // the middle of the first environment
        {9, "dddddddddc"},   // its last level
        {10, "cnnnnnnnnn"},  // the checkpoint: a new environment begins
        {13, "dddcnnnnnn"},  //
        {29, "dddddddddc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored level " + std::to_string(c.stored));
        PlayerSave::SetCurrentGameLevel(c.stored);
        // Called directly, as changing the stored level here loads no new scene.
        Environment().UpdateBar();
        EXPECT_EQ(Steps(), c.steps);
        EXPECT_EQ(TextOf("EnvironmentProgress/Level"), "LEVEL " + std::to_string(c.stored + 1));
    }
}

TEST_F(LevelProgressTest, AWinMovesTheEnvironmentBarOnAndShowsItWithTheBase) {
    Load(0);
    ASSERT_TRUE(Tap("PlayButton"));
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown("EnvironmentProgress")) << "hidden during a level";
    // The level is already running, so WinLevel does not press play again. It returns in the frame
    // the level's end is announced, which is why the bar is checked as updated but still hidden.
    ASSERT_TRUE(WinLevel());
    EXPECT_EQ(Steps(), "dcnnnnnnnn") << "already at the win";
    EXPECT_EQ(TextOf("EnvironmentProgress/Level"), "LEVEL 2");
    EXPECT_FALSE(Shown("EnvironmentProgress"));
    StepSeconds(3.0f);
    EXPECT_TRUE(Shown("EnvironmentProgress"));
}

TEST_F(LevelProgressTest, TheEnvironmentPicturesNameThisWorldAndTheNext) {
    struct Case {
        int stored;
        const char* current;
        const char* next;
        const char* currentSprite;
    };
    // Stored level 10 opens the second environment. Level 30 would open a fourth by the same
    // count, yet the third is still expected as the current one.
    const Case cases[] = {{10, "WORLD 2", "WORLD 3", "icon_env_1"}, {30, "WORLD 3", "", "icon_env_2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A full load each time, so the pictures are checked as the HUD sets them at its start,
        // without a call to UpdateBar from the test.
        Load(c.stored);
        EXPECT_EQ(TextOf("EnvironmentProgress/CurrentName"), c.current);
        EXPECT_EQ(TextOf("EnvironmentProgress/NextName"), c.next);
        EXPECT_EQ(Environment().currEnvironmentImg->GetSprite(), c.currentSprite);
    }
}

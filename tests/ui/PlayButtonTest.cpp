/*
 * Checks which look the play button takes when it is shown and what a press then does. Each test
 * loads a scene, sets the stored level and the map through ShowFor, and then reads the button or
 * taps it. ShowFor works on the scene already loaded, so Load has to come first.
 */
#include "HudWorld.h"
#include "ui/PlayButton.h"

using ui_test::BusCount;
using ui_test::HudWorld;

namespace {

class PlayButtonTest : public HudWorld {
protected:
    PlayButton& Button() { return *Find("PlayButton")->GetComponent<PlayButton>(); }

    // The button shown again (as after a win) with `stored` as the stored level and the
    // running map counted as environment `mapId`; then grown to its size.
    void ShowFor(int stored, int mapId) {
        // Both values must be in place before the button is switched on, since the showing picks
        // the theme from them.
        PlayerSave::SetCurrentGameLevel(stored);
        Map().id = mapId;
        // Off first, so that the next line is a real change from inactive to active.
        Find("PlayButton")->SetActive(false);
        Find("PlayButton")->SetActive(true);
        StepSeconds(0.5f);
    }
};

struct ThemeCase {
    // Counts from zero: stored 9 is shown level 10.
    int stored;
    int mapId;
    // Also the index into the button's sprites and effects.
    int theme;
    const char* text;
};

}  // namespace

TEST_F(PlayButtonTest, EachShowingTakesTheThemeOfTheComingLevel) {
    Load(0);
    // Read before a next-world showing sets the size to 45.
    const int normalSize = Button().desc->GetFontSize();
    // The cases run in order on one scene, so {10, 1} right after {10, 0} also proves that text
    // and size come back from the next-world look. Stored 30 gives the next world on map 1, but
    // not on map 0 or 2.
    const ThemeCase cases[] = {
        {0, 0, PlayButton::ORDINARY, "Start"},    {9, 0, PlayButton::BOSS, "Start"},
        {19, 1, PlayButton::BOSS, "Start"},       {29, 1, PlayButton::BOSS, "Start"},
        {39, 2, PlayButton::BOSS, "Start"},       {49, 2, PlayButton::BOSS, "Start"},
        {10, 0, PlayButton::NEXT_WORLD, "Next World"}, {10, 1, PlayButton::ORDINARY, "Start"},
        {30, 1, PlayButton::NEXT_WORLD, "Next World"}, {30, 2, PlayButton::ORDINARY, "Start"},
        {30, 0, PlayButton::ORDINARY, "Start"},   {11, 0, PlayButton::ORDINARY, "Start"},
        {50, 2, PlayButton::ORDINARY, "Start"},
    };
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE("shown level " + std::to_string(c.stored + 1) + " on map " + std::to_string(c.mapId));
        ShowFor(c.stored, c.mapId);
        PlayButton& b = Button();
        EXPECT_EQ(b.CurrentTheme(), c.theme);
        EXPECT_EQ(b.IsNextWorld(), c.theme == PlayButton::NEXT_WORLD);
        EXPECT_EQ(TextOf("PlayButton/Label"), c.text);
        EXPECT_EQ(b.desc->GetFontSize(), c.theme == PlayButton::NEXT_WORLD ? 45 : normalSize);
        EXPECT_EQ(b.bg->GetSprite(), b.bgSprites[static_cast<size_t>(c.theme)]);
        EXPECT_EQ(b.icon->GetSprite(), b.iconSprites[static_cast<size_t>(c.theme)]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(b.particle[static_cast<size_t>(i)]->ActiveSelf(), i == c.theme) << "effect " << i;
    }
}

TEST_F(PlayButtonTest, OrdinaryAndBossLevelsStartOnPress) {
    for (const int stored : {0, 9}) {
        SCOPED_TRACE("stored level " + std::to_string(stored));
        Load(0);
        ShowFor(stored, 0);
        // Created after the setup, so the count covers the press alone.
        BusCount started(EventID::StartGameLevel);
        ASSERT_TRUE(Tap("PlayButton"));
        EXPECT_TRUE(Gameplay().IsInGameplay);
        EXPECT_EQ(started.n, 1);
        EXPECT_GT(Spawner().totalZombieInWave, 0) << "the wave started";
        EXPECT_EQ(PlayerSave::CurrentGameLevel(), stored);
    }
}

TEST_F(PlayButtonTest, NextWorldReplaysIntoTheNextEnvironmentInsteadOfStarting) {
    Load(0);
    ASSERT_TRUE(PlayerSave::AlreadyInitMapData());
    ShowFor(10, 0);  // level 10 won in the first environment
    BusCount started(EventID::StartGameLevel);
    // Held across the reload: the old gameplay object dying is the sign that its scene is gone.
    const engine::Ref<GPBase> before(&Gameplay());
    ASSERT_TRUE(Tap("PlayButton"));
    EXPECT_EQ(started.n, 0);
    EXPECT_FALSE(before->IsInGameplay) << "no level started";
    EXPECT_FALSE(Shown("PlayButton"));
    EXPECT_FALSE(PlayerSave::AlreadyInitMapData()) << "cleared before the reload";

    ASSERT_TRUE(StepUntil([&] { return !before.IsAlive(); }, 2.0f)) << "the scene is loaded again";
    Step();
    // Fetched again, because the earlier reference is dead by now.
    auto* gameplay = static_cast<GPBrenvale*>(&Gameplay());
    EXPECT_EQ(gameplay->levelID, 1) << "the reload builds the next environment";
    EXPECT_TRUE(PlayerSave::AlreadyInitMapData()) << "its default map state was stored";
    EXPECT_EQ(PlayerSave::CurrentGameLevel(), 10);
    EXPECT_FALSE(gameplay->IsInGameplay);
}

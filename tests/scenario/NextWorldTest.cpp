// The checkpoints as a player meets them: the win that reaches stored level 10 (or 30) turns
// the play button into "Next World"; pressing it reloads the scene with the next environment
// from its default record, keeping the player's currencies, weapons and skins.
#include "ScenarioWorld.h"
#include "data/Utilities.h"
#include "engine/core/Ref.h"
#include "gameplay/GPBase.h"

using scenario::Design;
using scenario::Json;
using scenario::ReadJsonFile;
using scenario::ScenarioWorld;

namespace {

const std::string PLAY_LABEL = "HUD/PlayButton/Label";
const std::string RATE_LATER = "RateGameDialog/Panel/Later";

class NextWorldTest : public ScenarioWorld {
protected:
    // Plays the level, striking down each zombie as it comes, until the wave is cleared.
    ::testing::AssertionResult WinByStrikingDown() {
        if (!Run("play")["inGameplay"].get<bool>()) return ::testing::AssertionFailure() << "play started no level";
        const bool ended = StepUntil(
            [&] {
                const Json zombies = Zombies();
                for (size_t i = 0; i < zombies.size(); ++i) Try("zombie kill " + std::to_string(i));
                return !InLevel();
            },
            240.0f);
        if (!ended) return ::testing::AssertionFailure() << "the level did not end: " << Run("map spawner").dump();
        return ::testing::AssertionSuccess();
    }
    std::string PlayLabel() { return Try("text " + PLAY_LABEL).value("text", ""); }

    // A player of the environment before the checkpoint, with a fortune, a weapon and a skin
    // of their own, and rooms bought; plays the last level before it and presses Next World.
    void CrossCheckpoint(int checkpoint, int environment) {
        ASSERT_TRUE(Boot());
        for (const char* line : {"pref set gold 4321 int", "pref set diamond 321 int", "pref set weapon_state_1 1 int",
                                 "pref set weapon_using 1 int", "pref set skin_state_2 1 int",
                                 "pref set skin_using 2 int", "pref set weapon_global_damage 6 int"})
            Run(line);
        Run("pref set current_game_level " + std::to_string(checkpoint - 1) + " int");
        Run("pref set already_init_map_data 1 int");  // seeded at the environment's first level
        ASSERT_TRUE(LoadMain());
        ASSERT_EQ(Run("game")["environment"], environment - 1);
        // Every room of the old environment bought, so its record differs from the new one's.
        Json record = Design()["gameDatabase"]["mapData"]["defaultMapSaveData"][environment - 1];
        for (Json& room : record["roomSaveDatas"]) room["isUnlocked"] = true;
        Run("pref set map_save_data " + scenario::Quoted(record.dump()) + " text");

        ASSERT_TRUE(WinByStrikingDown());
        EXPECT_EQ(PrefInt("current_game_level"), checkpoint);
        EXPECT_EQ(Run("game")["environment"], environment - 1) << "a win does not switch the map in the running scene";
        const int gold = PrefInt("gold"), diamond = PrefInt("diamond");
        const engine::Ref<GPBase> oldGameplay(Tamsk::Utilities::Gameplay());
        // The rating prompt may open after a win: "later", as a player would.
        ASSERT_TRUE(StepUntil(
            [&] {
                Try("click " + RATE_LATER);
                return Try("play").value("ok", false);
            },
            15.0f))
            << Run("panel").dump();
        EXPECT_EQ(PlayLabel(), "Next World");
        EXPECT_FALSE(InLevel()) << "Next World starts no level";
        ASSERT_TRUE(StepUntil([&] { return !oldGameplay; }, 3.0f)) << "the scene is loaded again";
        Run("frames 2");

        const Json game = Run("game");
        EXPECT_EQ(game["environment"], environment);
        EXPECT_EQ(game["level"], checkpoint);
        EXPECT_FALSE(game["inGameplay"].get<bool>());
        const Json defaults = Design()["gameDatabase"]["mapData"]["defaultMapSaveData"][environment];
        EXPECT_EQ(Json::parse(Run("pref get map_save_data")["text"].get<std::string>()), defaults)
            << "the new environment starts from its default record";
        const Json rooms = Run("map rooms")["rooms"];
        ASSERT_EQ(rooms.size(), defaults["roomSaveDatas"].size());
        for (size_t i = 0; i < rooms.size(); ++i)
            EXPECT_EQ(rooms[i]["open"], defaults["roomSaveDatas"][i]["isUnlocked"]) << "room " << i;
        // Its own props: those outside stand at once, those in the closed rooms show with them.
        const Json props = Run("map props")["props"];
        const Json layout = ReadJsonFile(scenario::CONTENT_DIR + "/maps/env" + std::to_string(environment) + ".json");
        ASSERT_EQ(props.size(), layout["props"].size());
        for (const Json& p : props) {
            EXPECT_TRUE(p["built"].get<bool>()) << p.dump();
            const int room = p["room"].get<int>();
            EXPECT_EQ(p["shown"].get<bool>(),
                      room < 0 || defaults["roomSaveDatas"][static_cast<size_t>(room)]["isUnlocked"].get<bool>())
                << p.dump();
        }
        EXPECT_EQ(PrefInt("gold"), gold);
        EXPECT_EQ(PrefInt("diamond"), diamond);
        EXPECT_EQ(PrefInt("weapon_state_1"), 1);
        EXPECT_EQ(PrefInt("weapon_using"), 1);
        EXPECT_EQ(PrefInt("skin_state_2"), 1);
        EXPECT_EQ(PrefInt("skin_using"), 2);
        EXPECT_EQ(PrefInt("weapon_global_damage"), 6);
        EXPECT_EQ(PrefInt("already_init_map_data"), 1);

        // The first level of the new environment plays from its play button.
        ASSERT_TRUE(StepUntil([&] { return Try("play").value("ok", false); }, 5.0f));
        EXPECT_EQ(PlayLabel() == "Next World", false);
        EXPECT_TRUE(InLevel());
    }
};

}  // namespace

TEST_F(NextWorldTest, ReachingStoredLevel10ShowsNextWorldWhichLoadsEnvironment1FromItsDefaults) {
    CrossCheckpoint(10, 1);
}

TEST_F(NextWorldTest, ReachingStoredLevel30ShowsNextWorldWhichLoadsEnvironment2FromItsDefaults) {
    CrossCheckpoint(30, 2);
}

// Quitting between the checkpoint's win and Next World: the next start builds the new
// environment from its defaults, not from the finished environment's record.
TEST_F(NextWorldTest, ARestartAfterTheCheckpointsWinLoadsTheNextEnvironmentFromItsDefaults) {
    ASSERT_TRUE(Boot());
    Run("pref set current_game_level 9 int");
    Run("pref set already_init_map_data 1 int");  // seeded at level 0, as for every player from the start
    ASSERT_TRUE(LoadMain());
    Json record = Design()["gameDatabase"]["mapData"]["defaultMapSaveData"][0];
    for (Json& room : record["roomSaveDatas"]) room["isUnlocked"] = true;
    Run("pref set map_save_data " + scenario::Quoted(record.dump()) + " text");
    ASSERT_TRUE(WinByStrikingDown());
    Close();

    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(Run("game")["environment"], 1);
    EXPECT_EQ(Json::parse(Run("pref get map_save_data")["text"].get<std::string>()),
              Design()["gameDatabase"]["mapData"]["defaultMapSaveData"][1]);
    const Json rooms = Run("map rooms")["rooms"];
    for (size_t i = 1; i < rooms.size(); ++i) EXPECT_FALSE(rooms[i]["open"].get<bool>()) << "room " << i;
}

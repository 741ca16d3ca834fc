/*
 * Checks when the saved game record is created, loaded and written to Prefs. An "old_player"
 * marker decides at start: with it the stored text is loaded, without it a fresh record replaces
 * whatever is there. Tests therefore fill Prefs before loading the scene that holds the SaveLoad
 * component, then reach the record through SaveFile().
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Prefs.h"
#include "foundation/ubrix/GameSaveFile.h"
#include "foundation/ubrix/SaveLoad.h"
#include "support/GameTestWorld.h"

using engine::Prefs;

namespace {

class SaveLoadTest : public testing_support::GameTestWorld {
protected:
    // A scene holding a SaveLoad, as the game's scene does; loads it now.
    void LoadSceneWithSaveLoad() {
        // Registers the scene on the first call only, so a test can call this again to reload it.
        if (E().Scenes().BuildIndexOf("Game") < 0)
            E().Scenes().Register(
                "Game", [](engine::Scene& s) { s.CreateGameObject("SaveLoad")->AddComponent<Ubrix::SaveLoad>(); });
        E().Scenes().LoadSceneNow("Game");
    }
};

}  // namespace

TEST_F(SaveLoadTest, FirstStartWritesAFreshRecordAndItsMarker) {
    LoadSceneWithSaveLoad();
    EXPECT_EQ(Prefs::GetString("gamesave.gd"), "{\"curGameLevel\":0,\"gold\":0}");
    // The default of -1 keeps a missing marker apart from the expected 1.
    EXPECT_EQ(Prefs::GetInt("old_player", -1), 1);
    ASSERT_NE(Ubrix::SaveLoad::SaveFile(), nullptr);
    EXPECT_EQ(Ubrix::SaveLoad::SaveFile()->CurrentGameLevel(), 0);
    // It survives scene changes, and the copy in the reloaded scene yields to it.
    Ubrix::GameSaveFile* record = Ubrix::SaveLoad::SaveFile();
    // Changed in memory only, while Prefs still holds 0. If the reloaded scene's copy took over,
    // the 5 would be lost.
    record->gold = 5;
    LoadSceneWithSaveLoad();
    Step();
    EXPECT_EQ(Ubrix::SaveLoad::SaveFile(), record);
    EXPECT_EQ(record->gold, 5);
}

TEST_F(SaveLoadTest, LaterStartLoadsTheRecordAndWritesItBackUnchanged) {
    Prefs::SetInt("old_player", 1);
    Prefs::SetString("gamesave.gd", "{\"curGameLevel\":7,\"gold\":120}");
    LoadSceneWithSaveLoad();
    EXPECT_EQ(Ubrix::SaveLoad::SaveFile()->curGameLevel, 7);
    EXPECT_EQ(Ubrix::SaveLoad::SaveFile()->gold, 120);
    EXPECT_EQ(Prefs::GetString("gamesave.gd"), "{\"curGameLevel\":7,\"gold\":120}");
}

TEST_F(SaveLoadTest, RecordWithoutMarkerIsReplacedByAFreshOne) {
    Prefs::SetString("gamesave.gd", "{\"curGameLevel\":7,\"gold\":120}");
    LoadSceneWithSaveLoad();
    EXPECT_EQ(Ubrix::SaveLoad::SaveFile()->curGameLevel, 0);
    EXPECT_EQ(Prefs::GetString("gamesave.gd"), "{\"curGameLevel\":0,\"gold\":0}");
    EXPECT_EQ(Prefs::GetInt("old_player"), 1);
}

TEST_F(SaveLoadTest, LoadOverwritesOnlyTheFieldsItFinds) {
    Ubrix::GameSaveFile file;
    file.curGameLevel = 3;
    file.gold = 9;
    EXPECT_FALSE(Ubrix::GameSaveFileExtend::Load(file, "slot")) << "absent key";
    EXPECT_EQ(file.curGameLevel, 3);

    // 9000000000 is above 4294967296, so it cannot fit in 32 bits. The level is absent from this
    // text and keeps its 3.
    Prefs::SetString("slot", "{\"gold\":9000000000}");
    EXPECT_TRUE(Ubrix::GameSaveFileExtend::Load(file, "slot"));
    EXPECT_EQ(file.curGameLevel, 3);
    EXPECT_EQ(file.gold, 9000000000) << "gold is a 64-bit integer";

    engine::Log::Capture log;
    Prefs::SetString("slot", "{\"curGameLevel\":\"x\",\"gold\":1}");
    // One unusable field does not fail the load: it is skipped with a warning that names it, and
    // gold is still read.
    EXPECT_TRUE(Ubrix::GameSaveFileExtend::Load(file, "slot"));
    EXPECT_EQ(file.curGameLevel, 3) << "a field of the wrong kind keeps its value";
    EXPECT_EQ(file.gold, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "curGameLevel"));

    Prefs::SetString("slot", "not json");
    EXPECT_FALSE(Ubrix::GameSaveFileExtend::Load(file, "slot"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not json")) << "the lost text is kept in the log";
    EXPECT_EQ(file.gold, 1);
}

TEST_F(SaveLoadTest, WritesOnQuitAndOnGoingToTheBackgroundOnly) {
    LoadSceneWithSaveLoad();
    Ubrix::SaveLoad::SaveFile()->gold = 42;
    E().BroadcastApplicationPause(false);
    EXPECT_EQ(Prefs::GetString("gamesave.gd"), "{\"curGameLevel\":0,\"gold\":0}") << "returning stores nothing";
    E().BroadcastApplicationPause(true);
    EXPECT_EQ(Prefs::GetString("gamesave.gd"), "{\"curGameLevel\":0,\"gold\":42}");
    // Changed after the pause has stored the record, so the new level in Prefs can only come from
    // the write on quit.
    Ubrix::SaveLoad::SaveFile()->curGameLevel = 2;
    E().BroadcastApplicationQuit();
    EXPECT_EQ(Prefs::GetString("gamesave.gd"), "{\"curGameLevel\":2,\"gold\":42}");
}

// Broken input at the real start: a map layout that breaks a rule stops the game before the
// store is touched, naming file and JSON path; a stored map record that does not fit the map
// is mended with a warning naming what was wrong, and the level plays.
#include "ScenarioWorld.h"

#include <filesystem>
#include <functional>

#include "engine/base/Log.h"
#include "support/Process.h"

using scenario::CONTENT_DIR;
using scenario::Json;
using scenario::Layout;
using scenario::Quoted;
using scenario::ScenarioWorld;

namespace {

// Written to the store before a broken start and compared after it.
constexpr int SAVED_GOLD = 25;

class BadStartTest : public ScenarioWorld {
protected:
    // Progress a player had saved before anything went wrong.
    void SaveProgress() {
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(LoadMain());
        Run("pref set gold " + std::to_string(SAVED_GOLD) + " int");
        // Closed so that the game the test starts next is the one holding the store.
        Close();
    }
};

// breakIt edits a fresh copy of the shipped layout in place, so one case never sees another's
// damage.
struct BrokenLayout {
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* error;  // after "<file>: "
};

// breakIt edits the record the first start stored; warning is searched for in the log of the next
// load.
struct BadRecord {
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* warning;
};

}  // namespace

TEST_F(BadStartTest, AMapLayoutBreakingARuleStopsTheStartNamingFileAndPathAndTheSavedProgressStays) {
    SaveProgress();
    // Each case changes one value. Overlapping walls are reported at the later index and name the
    // earlier one; the misplaced barrier's message repeats the position the case wrote, [-10,
    // -12].
    const BrokenLayout cases[] = {
        {"walls overlapping", [](Json& j) { j["walls"][6]["from"] = {-10.1, -16}; },
         "walls[6]: expected walls that meet without overlapping, found it overlapping walls[0]"},
        {"a barrier off its wall gap", [](Json& j) { j["barriers"][0]["position"] = {-10, -12}; },
         "barriers[0].position: expected a gap in a wall, found [-10, -12] inside walls[0]"},
    };
    for (const BrokenLayout& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir content;
        std::filesystem::create_directories(content / "maps");
        // The design is copied unchanged, which leaves the layout as the only thing that can stop
        // the start.
        std::filesystem::copy_file(CONTENT_DIR + "/design.json", content / "design.json");
        Json layout = Layout();
        c.breakIt(layout);
        std::ofstream(content / "maps/env0.json") << layout.dump(2);

        // A process of its own, since its exit code and both output streams are checked. It gets
        // the data directory SaveProgress filled, and console lines that a running game would
        // answer on its output.
        const auto run = testing_support::RunProcess(
            HOLDOUT_BINARY,
            {"--headless", "--console", "--quiet", "--data-dir", dataDir.Path(), "--content-dir", content.Path()},
            "play\nstep 5\n");
        EXPECT_NE(run.exitCode, 0);
        // The / binds tighter than the +, so the text looked for is the full path of the layout, a
        // colon and a space, then the case's error.
        EXPECT_NE(run.err.find(content / "maps/env0.json: " + c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "no console answered: the game did not start";
    }
    // Booted once after both broken starts, which shared this store, so the gold checked here has
    // outlived them all.
    ASSERT_TRUE(Boot());
    EXPECT_EQ(PrefInt("gold"), SAVED_GOLD) << "nothing saved was lost";
}

TEST_F(BadStartTest, AStoredMapRecordThatDoesNotFitTheMapIsMendedLoggedAndTheLevelPlays) {
    const BadRecord cases[] = {
        {"more rooms than the map has", [](Json& r) { r["roomSaveDatas"].push_back({{"isUnlocked", true}}); },
         "roomSaveDatas has 5 entries for 4 rooms: the extra ones are ignored"},
        {"a negative guard level", [](Json& r) { r["guardSaveDatas"][1]["level"] = -3; },
         "guardSaveDatas[1].level is -3: set to 0"},
        {"negative gold paid into a blocker", [](Json& r) { r["blockerGoldReceived"][0] = -7; },
         "blockerGoldReceived[0] is -7: set to 0"},
    };
    for (const BadRecord& c : cases) {
        SCOPED_TRACE(c.name);
        // A data directory for each case, so that its first start stores an undamaged record and
        // the win of the case before does not carry over.
        testing_support::TempDir data;
        ASSERT_TRUE(Boot(data.Path()));
        ASSERT_TRUE(LoadMain()) << "a first start stores the environment's own record";
        // The record is JSON kept as text inside a JSON answer, hence the second parse.
        Json record = Json::parse(Run("pref get map_save_data")["text"].get<std::string>());
        c.breakIt(record);
        Run("pref set map_save_data " + Quoted(record.dump()) + " text");
        Run("pref set gold " + std::to_string(SAVED_GOLD) + " int");
        Close();

        ASSERT_TRUE(Boot(data.Path()));
        // Has to stand before LoadMain, because loading the scene is what reads the record and
        // logs the warnings.
        engine::Log::Capture log;
        ASSERT_TRUE(LoadMain());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning)) << "the warning names the fault";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not fit the map of environment 0"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

        const Json rooms = Run("map rooms")["rooms"];
        // With five stored entries for four rooms, the count must still be the layout's four. No
        // room was bought, so each one's open flag must match the layout too.
        ASSERT_EQ(rooms.size(), Layout()["rooms"].size());
        for (size_t i = 0; i < rooms.size(); ++i)
            EXPECT_EQ(rooms[i]["open"], Layout()["rooms"][i]["openAtStart"]) << "room " << i;
        const Json blockers = Run("map blockers")["blockers"];
        for (const Json& b : blockers) EXPECT_GE(b["goldReceived"].get<int>(), 0);
        ASSERT_TRUE(WinStandingStill()) << "the level plays on the mended map";
        EXPECT_EQ(PrefInt("current_game_level"), 1);
        // At least, not exactly: winning the level may have added gold.
        EXPECT_GE(PrefInt("gold"), SAVED_GOLD) << "nothing saved was lost";
        Close();
    }
}

// A stored map record that is no record at all (here a long run of junk) is left untouched for
// whoever can mend it; the log names the key and shows only its start.
TEST_F(BadStartTest, AStoredMapRecordThatIsNoRecordIsKeptAndLoggedByItsStart) {
    // The opening text is 19 characters and 20000 sevens follow, which gives the 20019 bytes the
    // log must name. The array and object are never closed, so it cannot be parsed.
    const std::string junk = "{\"roomSaveDatas\": [" + std::string(20000, '7');
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain()) << "a first start stores the environment's own record";
    Run("pref set map_save_data " + Quoted(junk) + " text");
    Close();
    ASSERT_TRUE(Boot());
    engine::Log::Capture log;
    ASSERT_TRUE(LoadMain());
    bool named = false;
    for (const auto& e : log.Entries()) {
        if (e.text.find("\"map_save_data\" is not a map record") == std::string::npos) continue;
        named = true;
        EXPECT_NE(e.text.find("(20019 bytes)"), std::string::npos) << e.text.substr(0, 400);
        // The bound is far below the 20019 bytes of the record, so an entry quoting all of it
        // would fail.
        EXPECT_LT(e.text.size(), 1000u) << "not the whole record";
    }
    EXPECT_TRUE(named);
    // Read back after the load, which shows that LoadMain wrote no fresh record over the junk.
    EXPECT_EQ(Run("pref get map_save_data")["text"], junk) << "kept as it was";
    EXPECT_TRUE(Run("play")["inGameplay"].get<bool>());
}

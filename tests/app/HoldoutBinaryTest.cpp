// The holdout binary end to end: first run, restart, refusals, content checks, sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/PrefStore.h"
#include "engine/store/SqlScript.h"
#include "support/ChildProcess.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"

using testing_support::ChildProcess;
using testing_support::RunProgram;
using testing_support::TempDir;

using testing_support::ReadFile;

namespace {

const std::string BINARY = HOLDOUT_BINARY;
const std::string CONTENT = HOLDOUT_SOURCE_DIR "/content";

// key -> "int:<v>" or "text:<v>"
std::map<std::string, std::string> Contents(const std::string& dir) {
    // The store is opened from the test process, so callers let the game exit first. Any status
    // but Opened, such as a recovered store, fails the test, though reading goes on.
    engine::PrefStore store;
    EXPECT_EQ(store.OpenDirectory(dir).status, engine::StoreOpenStatus::Opened);
    std::vector<engine::PrefEntry> all;
    store.ReadAll(all);
    std::map<std::string, std::string> out;
    // An entry with an integer is reported as one even if it also has text; the prefix keeps the
    // number 12 and the text "12" apart in comparisons.
    for (const auto& e : all) out[e.key] = e.hasInt ? "int:" + std::to_string(e.intValue) : "text:" + e.textValue;
    return out;
}

// Counts matches that do not overlap, because the search resumes after the whole match: "aa" is
// found twice in "aaaa". The part must not be empty, or the position would never advance and the
// loop would not end.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace

TEST(HoldoutBinaryTest, FirstRunWritesTheDefaultsAndASecondRunChangesNothing) {
    TempDir tmp;
    // The folder does not exist yet, so the first run has to create it along with the store.
    const std::string data = tmp / "data";
    const auto first = RunProgram({BINARY, "--headless", "--quiet", "--data-dir", data, "--seconds", "1"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::map<std::string, std::string> expected = {
        {"already_init", "int:1"},
        {"current_game_level", "int:0"},
        {"gold", "int:0"},
        {"diamond", "int:0"},
        {"player_health", "int:0"},
        {"player_speed", "int:0"},
        {"weapon_global_damage", "int:0"},
        {"weapon_global_firerate", "int:0"},
        {"barrier", "int:0"},
        {"trap", "int:0"},
        {"weapon_state_0", "int:2"},
        {"skin_state_0", "int:2"},
        {"gamesave.gd", "text:{\"curGameLevel\":0,\"gold\":0}"},
        {"old_player", "int:1"},
        {"Sound On", "int:1"},
        {"Vibration On", "int:1"},
        {"already_init_map_data", "int:1"},
        // One day played; a headless run's calendar stays on day 1, so the second run counts none.
        {"days_played", "int:1"},
        {"latest_day", "int:1"},
    };
    // Weapon 0 is listed above with 2; the other seven start with 1.
    for (int id = 1; id <= 7; ++id) expected["weapon_state_" + std::to_string(id)] = "int:1";
    // The first environment's default record, written once at its checkpoint.
    std::map<std::string, std::string> firstContents = Contents(data);
    // This must hold before the lookups below, since operator[] on a missing key would quietly add
    // an empty entry to the map.
    ASSERT_EQ(firstContents.count("map_save_data"), 1u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the record begins with this text.
    EXPECT_EQ(firstContents["map_save_data"].rfind("text:{\"roomSaveDatas\":[{\"isUnlocked\":true}", 0), 0u)
        << firstContents["map_save_data"];
    // Only the start of the long record is spelled out. Copying the whole value into the
    // expectation lets one map comparison cover all keys here, and makes the second run prove that
    // the record stayed the same to the last character.
    expected["map_save_data"] = firstContents["map_save_data"];
    EXPECT_EQ(firstContents, expected);
    // Either no log file or an empty one is accepted. The existence test comes first because
    // file_size throws for a missing file.
    EXPECT_FALSE(std::filesystem::exists(data + "/prefs.db-wal") &&
                 std::filesystem::file_size(data + "/prefs.db-wal") > 0)
        << "quitting checkpoints the log into the database";

    const auto second = RunProgram({BINARY, "--headless", "--quiet", "--data-dir", data, "--seconds", "1"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Contents(data), expected);
}

TEST(HoldoutBinaryTest, ConsoleWritesSurviveARestart) {
    TempDir tmp;
    // All commands go in as one script, and the answers are then looked up by their text, so the
    // checks below need not follow the order of the commands.
    const auto run =
        RunProgram({BINARY, "--console", "--quiet", "--data-dir", tmp.Path()},
                   "pref set gold 250\npref set nickname \"Ann 'O\"\npref set code 12 text\npref delete skin_state_0\n"
                   "pref get gold\npref has nothing\ncontent check\npref bogus\n"
                   "pref set big 2147483648\npref set big 2147483648 int\nstore\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("{\"ok\":true,\"key\":\"gold\",\"stored\":\"int\",\"int\":250}"), std::string::npos)
        << run.out;
    // 2147483648 is one more than the largest 32-bit signed value, 2147483647. Without a stated
    // type the value is kept as text with a note; with "int" the same value is refused, and the
    // text stored before it stays, as the last check of this test confirms.
    EXPECT_NE(
        run.out.find("{\"ok\":true,\"key\":\"big\",\"stored\":\"text\",\"text\":\"2147483648\",\"note\":\"'2147483648' "
                     "is outside the 32-bit range"),
        std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("{\"ok\":false,\"error\":\"'2147483648' is not a 32-bit whole number\"}"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("{\"ok\":true,\"path\":\"" + tmp.Path() +
                           "/prefs.db\",\"status\":\"opened\",\"movedAside\":\"\",\"notice\":\"\"}"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("{\"ok\":true,\"key\":\"gold\",\"exists\":true,\"int\":250}"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("{\"ok\":true,\"key\":\"nothing\",\"exists\":false}"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("content/design.json\",\"errors\":[]}"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("{\"ok\":false,\"error\":\"pref needs one of: list, get, has, delete, set"),
              std::string::npos)
        << run.out;
    // The process has ended, so these values come from the disk and not from its memory. The code
    // 12 is still text because the command asked for that type, although it would fit an integer.
    const auto after = Contents(tmp.Path());
    EXPECT_EQ(after.at("gold"), "int:250");
    EXPECT_EQ(after.at("nickname"), "text:Ann 'O");
    EXPECT_EQ(after.at("code"), "text:12");
    EXPECT_EQ(after.count("skin_state_0"), 0u) << "deleted after the scene woke";
    EXPECT_EQ(after.at("big"), "text:2147483648");
}

// The notice is for the player: --quiet silences the developer log, not this.
TEST(HoldoutBinaryTest, TheNoticeOfAStoreMovedAsideIsShownOnceQuietOrNot) {
    for (const bool quiet : {true, false}) {
        SCOPED_TRACE(quiet ? "--quiet" : "with the log");
        TempDir tmp;
        // Plain text in place of the database sends the start down its recovery path: the file is
        // renamed with a .corrupt- suffix and the session opens with a working store.
        std::ofstream(tmp / "prefs.db") << "not a database\n";
        std::vector<std::string> args = {BINARY, "--console", "--data-dir", tmp.Path()};
        if (quiet) args.push_back("--quiet");
        const auto run = RunProgram(args, "store\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // With the log on, the message could appear both as a log line and as the player's notice,
        // so the count must be exactly one in both modes. Only the start of the new name is
        // compared, because what follows the suffix is not fixed here.
        EXPECT_EQ(Occurrences(run.err, "moved it aside to '" + tmp.Path() + "/prefs.db.corrupt-"), 1u) << run.err;
        EXPECT_NE(run.out.find("\"status\":\"recovered\",\"movedAside\":\"" + tmp.Path() + "/prefs.db.corrupt-"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(
            run.out.find("\"notice\":\"Preference store: '" + tmp.Path() + "/prefs.db' is not a readable database"),
            std::string::npos)
            << run.out;
    }
}

// Each case first lets the game make a proper store, then spoils it in one way and starts the game
// again. The second start must fail, name the database file, give the reason in `says` and point
// to the --data-dir option, and the database must keep its bytes.
TEST(HoldoutBinaryTest, AStoreThatCannotBeWrittenStopsTheStartUntouched) {
    struct Case {
        const char* name;
        const char* says;
        std::function<std::string(const std::string& dir)> make;  // empty, or why the case cannot be made here
    };
    const Case cases[] = {
        {"a table of other types", "instead of (key TEXT PRIMARY KEY",
         [](const std::string& dir) {
             std::string error;
             // The first run has already made a prefs table, so the file has to go before CREATE
             // TABLE can succeed with the other column types.
             std::filesystem::remove(dir + "/prefs.db");
             engine::SqlScript::Run(dir + "/prefs.db",
                                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, int_value TEXT, text_value TEXT)", error);
             return error;
         }},
        {"the shared memory file is a directory", "prefs.db-shm' is a directory",
         [](const std::string& dir) {
             // SQLite keeps the shared index of its write-ahead log in a file of this name, so a
             // directory in its place stops the log from being used.
             std::filesystem::create_directories(dir + "/prefs.db-shm");
             return std::string();
         }},
        {"a read-only file", "the file cannot be written", [](const std::string&) { return std::string(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const std::string path = tmp / "prefs.db";
        // Zero seconds is enough for the store to be created and closed, which gives every case
        // the same valid starting point.
        const auto first = RunProgram({BINARY, "--headless", "--quiet", "--data-dir", tmp.Path(), "--seconds", "0"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        if (std::string why = c.make(tmp.Path()); !why.empty()) FAIL() << why;
        // The read-only state has to last through the second run, so its holder lives in the loop
        // body and not in the case's make function, which does nothing for that case. Being
        // declared after tmp, it is destroyed before the folder is.
        std::optional<testing_support::ReadOnlyFile> readOnly;
        // The case is recognised by its name, so a new name in the table has to be repeated here.
        if (std::string(c.name) == "a read-only file") {
            readOnly.emplace(path);
            // A reason from WhyNot means that the file could not be made read-only on this
            // machine; only this case is skipped, and the reason is printed.
            if (!readOnly->WhyNot().empty()) {
                std::printf("skipped: %s\n", readOnly->WhyNot().c_str());
                continue;
            }
        }
        // The bytes are taken after the case has done its damage, so the comparison at the end
        // shows what the refused start did and nothing else.
        const std::string before = ReadFile(path);

        const auto run = RunProgram({BINARY, "--headless", "--quiet", "--data-dir", tmp.Path(), "--seconds", "1"});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--data-dir DIR"), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(path), before);
    }
}

TEST(HoldoutBinaryTest, SecondInstanceOnTheSameDataIsRefused) {
    TempDir tmp;
    ChildProcess first({BINARY, "--console", "--quiet", "--data-dir", tmp.Path()});
    first.Write("state\n");
    // Waiting for an answer proves that the first instance is up and holds the directory. Without
    // it the second could start first and win.
    ASSERT_NE(first.ReadLine().find("\"ok\":true"), std::string::npos) << first.ErrorOutput();

    const auto second = RunProgram({BINARY, "--headless", "--data-dir", tmp.Path(), "--seconds", "0"});
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.err.find("already running on the data directory"), std::string::npos) << second.err;

    first.Write("quit\n");
    first.CloseInput();
    EXPECT_EQ(first.Wait(), 0);
    // The same folder opens again once the first instance has exited, so the refusal lasts no
    // longer than the process that caused it.
    const auto third = RunProgram({BINARY, "--headless", "--quiet", "--data-dir", tmp.Path(), "--seconds", "0"});
    EXPECT_EQ(third.exitCode, 0) << third.err;
}

TEST(HoldoutBinaryTest, BrokenDesignFileStopsTheStartBeforeTheStore) {
    TempDir tmp;
    std::filesystem::create_directories(tmp / "content");
    std::ifstream in(CONTENT + "/design.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The searched text is exactly 8 characters long, so the replacement swaps the 3 for a 9 and
    // moves nothing else. Its first occurrence has to be the weapon at index 3, as the message
    // below expects. If the design file were spaced differently, find would return npos and
    // replace would throw.
    text.replace(text.find("\"id\": 3,"), 8, "\"id\": 9,");
    std::ofstream(tmp / "content/design.json") << text;

    const auto check = RunProgram({BINARY, "validate-content", tmp / "content"});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.err.find("content/design.json: gameDatabase.weaponList[3].id: expected 3"), std::string::npos)
        << check.err;

    // The game runs the same check at its start, and before opening the store, so the data folder
    // must not appear.
    const auto game = RunProgram({BINARY, "--headless", "--data-dir", tmp / "data", "--content-dir", tmp / "content"});
    EXPECT_NE(game.exitCode, 0);
    EXPECT_NE(game.err.find("weaponList[3].id"), std::string::npos) << game.err;
    EXPECT_FALSE(std::filesystem::exists(tmp / "data")) << "the store was not touched";

    const auto good = RunProgram({BINARY, "validate-content", CONTENT});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_NE(good.out.find("content OK"), std::string::npos);
}

TEST(HoldoutBinaryTest, SheetCommandPrintsRecordsAsJsonLines) {
    TempDir tmp;
    std::ofstream(tmp / "weapons.csv") << "skip,id,name,cost\nx,0,Rifle,0\nx,1,Shotgun,300\nx,2,Uzi,500\n";
    std::ofstream(tmp / "waves.tsv") << "a\tb\n1\t2\n";

    const auto all = RunProgram({BINARY, "sheet", "--file", tmp / "weapons.csv"});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    // The file ends with a line break, and what follows it counts as one more row with a single
    // empty cell. That gives the last record, which has only the first key: columns that a row
    // does not reach are left out.
    EXPECT_EQ(all.out,
              "{\"skip\":\"x\",\"id\":\"0\",\"name\":\"Rifle\",\"cost\":\"0\"}\n"
              "{\"skip\":\"x\",\"id\":\"1\",\"name\":\"Shotgun\",\"cost\":\"300\"}\n"
              "{\"skip\":\"x\",\"id\":\"2\",\"name\":\"Uzi\",\"cost\":\"500\"}\n"
              "{\"skip\":\"\"}\n");

    // The first row of the range serves as the header. B1:C3 therefore takes the keys id and name
    // from row 1 and gives two records, from rows 2 and 3; the empty row at the end lies outside
    // it.
    const auto ranged = RunProgram({BINARY, "sheet", "--file", tmp / "weapons.csv", "--range", "B1:C3"});
    ASSERT_EQ(ranged.exitCode, 0) << ranged.err;
    EXPECT_EQ(ranged.out, "{\"id\":\"0\",\"name\":\"Rifle\"}\n{\"id\":\"1\",\"name\":\"Shotgun\"}\n");

    const auto tsv = RunProgram({BINARY, "sheet", "--file", tmp / "waves.tsv", "--format", "tsv"});
    EXPECT_EQ(tsv.out, "{\"a\":\"1\",\"b\":\"2\"}\n{\"a\":\"\"}\n");

    EXPECT_NE(RunProgram({BINARY, "sheet"}).exitCode, 0) << "needs --file or --url";
    EXPECT_NE(RunProgram({BINARY, "sheet", "--file", "a", "--url", "http://x"}).exitCode, 0) << "not both";
    // A URL with the file scheme is turned down as a connection error, so --url cannot be used to
    // read local files.
    const auto refused = RunProgram({BINARY, "sheet", "--url", "file:///etc/passwd"});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.err.find("ConnectionError"), std::string::npos) << refused.err;
}

TEST(HoldoutBinaryTest, BadOptionValuesStopTheStartBeforeTheStore) {
    TempDir tmp;
    const std::string data = tmp / "data";
    // Each pair has one bad value: an empty path, a negative seed, a seed of 2 to the power 64,
    // which is one more than an unsigned 64-bit number can hold, and a time that is not finite.
    const std::vector<std::vector<std::string>> cases = {
        {"--content-dir", ""},
        {"--seed", "-5"},
        {"--seed", "18446744073709551616"},
        {"--after", "inf"},
    };
    for (const auto& extra : cases) {
        std::vector<std::string> args = {BINARY, "--headless", "--quiet", "--data-dir", data, "--seconds", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = RunProgram(args);
        EXPECT_NE(run.exitCode, 0) << extra[0] << " " << extra[1];
        // The message has to begin its complaint with the option's name and a colon, so that the
        // user can tell which value was wrong.
        EXPECT_NE(run.err.find(extra[0] + ": "), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(data)) << extra[0] << " " << extra[1];
    }
}

TEST(HoldoutBinaryTest, SheetCommandRefusesWhatIsNotASheet) {
    TempDir tmp;
    std::ofstream(tmp / "ok.csv") << "a,b\n1,2\n3,4";
    std::ofstream(tmp / "empty.csv");
    {
        // The inner block closes the stream, so the file has its full size before the command
        // reads it.
        std::ofstream big(tmp / "big.csv", std::ios::binary);
        big << "a,b\n";
        // 16 shifted left by 20 is 16777216, the limit named in the message; the 4 bytes of the
        // header line put the file just over it.
        big << std::string(16u << 20, 'x');
    }
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // ok.csv has two columns and three rows. A1:B1 therefore holds only the header, C1:D3 lies to
    // the right of the data and A9:B12 below it; the other ranges are malformed.
    const Case cases[] = {
        {{"--file", tmp.Path()}, "is a directory, not a sheet file"},
        {{"--file", tmp / "missing.csv"}, "cannot read"},
        {{"--file", tmp / "empty.csv"}, "empty.csv' is empty"},
        {{"--file", tmp / "big.csv"}, "big.csv' is larger than 16777216 bytes"},
        {{"--file", tmp / "ok.csv", "--range", "A1:Z"}, "--range: range 'A1:Z': 'Z' is not a cell"},
        {{"--file", tmp / "ok.csv", "--range", "foo"}, "--range: range 'foo'"},
        {{"--file", tmp / "ok.csv", "--range", "A0:B3"}, "'A0': rows go from 1"},
        {{"--file", tmp / "ok.csv", "--range", "A1:B1"},
         "the range A1:B1 of '" + std::string(tmp / "ok.csv") + "' holds a header row and no records"},
        {{"--file", tmp / "ok.csv", "--range", "C1:D3"}, "the range C1:D3 of"},
        {{"--file", tmp / "ok.csv", "--range", "A9:B12"}, "holds no rows"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {BINARY, "sheet"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunProgram(args);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        // Standard output must stay empty on a refusal, so that a program reading the records
        // never takes an error for data. Only the first 200 characters are shown on failure, as
        // the large file would flood the report.
        EXPECT_TRUE(run.out.empty()) << c.message << ": " << run.out.substr(0, 200);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(HoldoutBinaryTest, SheetCommandReadsEveryLineEndAndWideSheets) {
    TempDir tmp;
    // Binary mode keeps the line ends as written on every platform. Neither file ends with a line
    // break, so there is no extra empty record as in the test above.
    std::ofstream(tmp / "mac.csv", std::ios::binary) << "id,name\r0,Rifle\r1,Uzi";
    std::ofstream(tmp / "dos.csv", std::ios::binary) << "id,name\r\n0,Rifle\r\n1,Uzi";
    for (const char* name : {"mac.csv", "dos.csv"}) {
        const auto run = RunProgram({BINARY, "sheet", "--file", tmp / name});
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
        EXPECT_EQ(run.out, "{\"id\":\"0\",\"name\":\"Rifle\"}\n{\"id\":\"1\",\"name\":\"Uzi\"}\n") << name;
    }

    // The header, the values and the expected output grow together in one loop, which makes key N
    // hold the value N for 20000 columns and shows any change in column order.
    std::string header, values, expected = "{";
    for (int c = 0; c < 20000; ++c) {
        const std::string sep = c > 0 ? "," : "";
        header += sep + "c" + std::to_string(c);
        values += sep + std::to_string(c);
        expected += sep + "\"c" + std::to_string(c) + "\":\"" + std::to_string(c) + "\"";
    }
    // The last row has one cell with a quote, a backslash, a tab and a byte that is not valid
    // UTF-8. The quotes count as ordinary text, so they come back escaped as part of the value
    // under c0, and the bad byte comes back as U+FFFD.
    std::ofstream(tmp / "wide.csv") << header << "\n" << values << "\n\"quote\\\"\tand tab\xff";
    const auto wide = RunProgram({BINARY, "sheet", "--file", tmp / "wide.csv"});
    ASSERT_EQ(wide.exitCode, 0) << wide.err;
    EXPECT_EQ(wide.out, expected + "}\n{\"c0\":\"\\\"quote\\\\\\\"\\tand tab\xEF\xBF\xBD\"}\n")
        << "keys in column order, text escaped, a broken byte replaced";
}

// The bot's run ends with a summary line whose speed figures agree with its own times.
TEST(HoldoutBinaryTest, AutoplayEndsWithItsSpeedInGameSecondsPerWallSecond) {
    TempDir tmp;
    const auto run = RunProgram({BINARY, "--headless", "--quiet", "--data-dir", tmp / "data", "--autoplay", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Trailing line breaks are skipped first, so that the search for the previous one finds the
    // start of the last line with text.
    const size_t end = run.out.find_last_not_of('\n');
    ASSERT_NE(end, std::string::npos) << "no output";
    const size_t start = run.out.rfind('\n', end);
    // The length may reach past the last character into the trailing line breaks, which the JSON
    // parser skips as white space.
    const std::string last = run.out.substr(start == std::string::npos ? 0 : start + 1, end + 1);
    // With exceptions turned off, bad input gives a discarded value. That is not an object, so the
    // next line fails with the full output and does not throw.
    const auto summary = nlohmann::json::parse(last, nullptr, false);
    ASSERT_TRUE(summary.is_object() && summary.value("summary", false)) << run.out;
    EXPECT_EQ(summary["levels"], 1);
    const double game = summary["gameSeconds"], wall = summary["wallSeconds"];
    const double speed = summary["gameSecondsPerWallSecond"];
    // Both times must be positive before the division below. The allowed difference is a tenth of
    // the speed plus 0.1: 120 game seconds in 2 wall seconds make 60, and anything from 53.9 to
    // 66.1 passes.
    ASSERT_GT(game, 0.0);
    ASSERT_GT(wall, 0.0);
    // Both are rounded for print: a tenth of a game second, a hundredth of a wall second.
    EXPECT_NEAR(speed, game / wall, game / wall * 0.1 + 0.1);
    EXPECT_GT(summary["peakMemoryMB"].get<double>(), 1.0);
}

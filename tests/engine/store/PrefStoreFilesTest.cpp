// The store against what it finds on the disk: logs of other files, full disks, files it
// cannot write and tables of other shapes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/PrefStore.h"
#include "engine/store/SqlScript.h"
#include "engine/store/StoreFileCheck.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"

using engine::DatabaseHeader;
using engine::LogLevel;
using engine::LogSummary;
using engine::PrefStore;
using engine::StoreFileCheck;
using engine::StoreOpenStatus;
using testing_support::ReadFile;
using testing_support::ReadOnlyFile;
using testing_support::SmallDisk;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Gives full paths, in whatever order the directory lists them. The directory must exist, because
// the iterator throws otherwise.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().string());
    return found;
}

// The files a process killed now would leave: the database and its log as they are on disk.
void CopyAsKilled(const std::string& from, const std::string& to) {
    // Call this while the source store is still open: when SQLite closes the last connection it
    // normally folds the log into the database and deletes it, leaving no log to copy. The shared
    // memory file is left out because SQLite rebuilds it from the log.
    fs::create_directories(to);
    fs::copy_file(from + "/prefs.db", to + "/prefs.db", fs::copy_options::overwrite_existing);
    fs::copy_file(from + "/prefs.db-wal", to + "/prefs.db-wal", fs::copy_options::overwrite_existing);
}

// One call is one complete run, since the store closes when the function returns. A failed ASSERT
// leaves only this helper, so the calling test carries on after it.
void Write(const std::string& dir, const std::vector<std::pair<std::string, int>>& values) {
    PrefStore store;
    ASSERT_TRUE(store.OpenDirectory(dir).IsOpen());
    for (const auto& [key, value] : values) ASSERT_TRUE(store.SetInt(key, value));
}

}  // namespace

TEST(PrefStoreFilesTest, ALogLeftByAKilledProcessIsReplayed) {
    TempDir tmp;
    {
        PrefStore store;
        ASSERT_TRUE(store.OpenDirectory(tmp / "live").IsOpen());
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(store.SetInt("k" + std::to_string(i), i));
        // An empty log would let the test pass without any replay.
        ASSERT_GT(fs::file_size(tmp / "live/prefs.db-wal"), 0u);
        CopyAsKilled(tmp / "live", tmp / "killed");
    }
    PrefStore store;
    const auto result = store.OpenDirectory(tmp / "killed");
    ASSERT_EQ(result.status, StoreOpenStatus::Opened) << result.message;
    EXPECT_TRUE(result.message.empty()) << result.message;
    // The fallback is -1 because 0 is a real value here: k0 was written as 0, so a lost k0 must
    // not read as 0.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store.GetInt("k" + std::to_string(i), -1), i);
    EXPECT_TRUE(FilesStartingWith(tmp / "killed", "prefs.db-wal.").empty());
}

// Both logs have valid checksums: SQLite alone would replay them over the file.
TEST(PrefStoreFilesTest, ALogThatDoesNotContinueTheFileIsMovedAsideUnplayed) {
    TempDir tmp;
    // An older copy of the same store: the log was written two runs after it.
    Write(tmp / "same", {{"shared", 1}});
    // Taken between the runs, this snapshot holds shared = 1. The next run raises it to 2, and the
    // one after leaves a log that says 3.
    const std::string older = ReadFile(tmp / "same/prefs.db");
    Write(tmp / "same", {{"shared", 2}});
    {
        PrefStore store;
        ASSERT_TRUE(store.OpenDirectory(tmp / "same").IsOpen());
        store.SetInt("shared", 3);
        store.SetInt("only_in_log", 3);
        CopyAsKilled(tmp / "same", tmp / "older-copy");
    }
    // Only the database goes back to the old bytes; the log beside it stays. A replay would
    // therefore show up as shared = 3 or as the key only_in_log.
    std::ofstream(tmp / "older-copy/prefs.db", std::ios::binary | std::ios::trunc) << older;

    // Another store's log next to this one.
    Write(tmp / "other", {{"shared", 7}, {"mine", 7}});
    {
        PrefStore store;
        ASSERT_TRUE(store.OpenDirectory(tmp / "foreign").IsOpen());
        store.SetInt("shared", 99);
        store.SetInt("only_in_log", 99);
        CopyAsKilled(tmp / "foreign", tmp / "foreign-copy");
    }
    // Without an overwrite option copy_file throws if the target exists, so this relies on the
    // closed store in "other" having left no log of its own.
    fs::copy_file(tmp / "foreign-copy/prefs.db-wal", tmp / "other/prefs.db-wal");

    // The shared field is the value in the database file itself, which differs from the one in the
    // log: 1 against 3 for the older copy, 7 against 99 for the other store.
    struct Case {
        const char* dir;
        int shared;
        const char* why;
    };
    for (const Case& c : {Case{"older-copy", 1, "older or newer copy"}, Case{"other", 7, "another store"}}) {
        SCOPED_TRACE(c.dir);
        const std::string dir = tmp / c.dir;
        // Read before the open, which renames the log; these bytes are later compared with the
        // file that was moved aside.
        const std::string log = ReadFile(dir + "/prefs.db-wal");
        engine::Log::Capture capture;
        PrefStore store;
        const auto result = store.OpenDirectory(dir);
        ASSERT_EQ(result.status, StoreOpenStatus::LogMovedAside) << result.message;
        EXPECT_NE(result.message.find("does not belong to '" + dir + "/prefs.db'"), std::string::npos)
            << result.message;
        EXPECT_NE(result.message.find(c.why), std::string::npos) << result.message;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "moved it aside"));
        EXPECT_EQ(store.GetInt("shared", -1), c.shared) << "the store's own value";
        EXPECT_FALSE(store.HasKey("only_in_log"));
        const auto aside = FilesStartingWith(dir, "prefs.db-wal.foreign-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0], result.movedAside);
        EXPECT_EQ(ReadFile(aside[0]), log) << "kept, byte for byte";
        // Moving the log aside must leave a working store. The write starts a new log that belongs
        // to this database, so the second open reports Opened and not LogMovedAside again.
        EXPECT_TRUE(store.SetInt("after", 1));
        store.Close();
        ASSERT_EQ(store.OpenDirectory(dir).status, StoreOpenStatus::Opened);
        EXPECT_EQ(store.GetInt("after"), 1);
    }
    if (!HasFailure()) {
        // Without a database the log has nothing to continue.
        fs::remove(tmp / "foreign-copy/prefs.db");
        // The earlier copy into "other" left the source log in place, so this directory now holds
        // a log and no database.
        PrefStore store;
        const auto result = store.OpenDirectory(tmp / "foreign-copy");
        EXPECT_EQ(result.status, StoreOpenStatus::LogMovedAside) << result.message;
        EXPECT_FALSE(store.HasKey("only_in_log"));
    }
}

// SQLite starts the log afresh once the worker folded it back; a log without page 1 could
// not be told apart from another store's.
TEST(PrefStoreFilesTest, ALogStartedAfreshDuringARunCarriesPageOne) {
    TempDir tmp;
    PrefStore store;
    ASSERT_TRUE(store.OpenDirectory(tmp.Path()).IsOpen());
    const std::string wal = tmp / "prefs.db-wal";
    // Bytes 16 to 23 of a SQLite log header are its two salts, which change whenever the log is
    // started afresh. Comparing them detects a restart even though the file keeps its name and may
    // keep its length.
    auto salts = [&] {
        char header[32] = {};
        std::ifstream(wal, std::ios::binary).read(header, sizeof header);
        return std::string(header + 16, 8);
    };
    const std::string first = salts();
    // Past the worker's threshold, then slowly enough for it to fold everything back.
    for (int i = 0; i < 1100; ++i) ASSERT_TRUE(store.SetInt("gold", i));
    // Each pass has to write as well as wait, because SQLite restarts a folded log on the next
    // write and not when the fold ends. The sleeps add up to at least 5 seconds before the loop
    // gives up.
    for (int i = 0; i < 500 && salts() == first; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(store.SetInt("gold", i));
    }
    ASSERT_NE(salts(), first) << "the log never started afresh";
    LogSummary log;
    std::string error;
    ASSERT_TRUE(StoreFileCheck::ReadLog(wal, log, error)) << error;
    EXPECT_GE(log.pageOneFrames, 1u);
    // More than 1100 commits went in, so a count below 10 can only come from the log after its
    // restart.
    EXPECT_LT(log.committedFrames, 10u) << "a new log";
    DatabaseHeader db;
    ASSERT_TRUE(StoreFileCheck::ReadDatabaseHeader(tmp / "prefs.db", db, error)) << error;
    EXPECT_NE(db.storeId, 0u);
    EXPECT_EQ(log.lastStoreId, db.storeId);
    EXPECT_EQ(StoreFileCheck::WhyForeign(db, log), "");
}

TEST(PrefStoreFilesTest, LogOwnershipRules) {
    // The rules are checked on hand-built summaries, without files. With the file at count 5, the
    // cases accept a log whose lowest count is at most 6 and whose highest is at least 5: 6 to 7
    // continues the file, 7 to 8 leaves a gap, and 3 to 4 ends before it.
    DatabaseHeader db;
    db.fileSize = 8192;
    db.isDatabase = true;
    db.pageSize = 4096;
    db.storeId = 77;
    db.generation = 5;
    auto log = [](uint32_t id, uint32_t minCount, uint32_t maxCount) {
        LogSummary l;
        l.validHeader = true;
        l.pageSize = 4096;
        l.committedFrames = 4;
        l.pageOneFrames = 2;
        l.lastStoreId = id;
        l.minGeneration = minCount;
        l.maxGeneration = maxCount;
        return l;
    };
    struct Case {
        const char* name;
        LogSummary log;
        bool foreign;
    };
    // Id and counts fit the file, so the page size alone must make this log foreign.
    LogSummary otherPages = log(77, 6, 6);
    otherPages.pageSize = 1024;
    // Id 12 and count 1 would each mark this log as foreign. It is accepted because, without a
    // copy of page 1, there is nothing to compare them with.
    LogSummary noPageOne = log(12, 1, 1);
    noPageOne.pageOneFrames = 0;
    LogSummary uncommitted = log(12, 1, 1);
    uncommitted.committedFrames = 0;
    const Case cases[] = {
        {"the file is at the count the log started from", log(77, 6, 7), false},
        {"the file was folded up to the log's last count", log(77, 4, 5), false},
        {"the log's first frames came before its mark", log(77, 5, 6), false},
        {"an older copy of the file", log(77, 7, 8), true},
        {"a newer copy of the file", log(77, 3, 4), true},
        {"another store", log(12, 6, 6), true},
        {"pages of another size", otherPages, true},
        {"no page 1 to compare: replayed", noPageOne, false},
        {"nothing SQLite would replay", uncommitted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!StoreFileCheck::WhyForeign(db, c.log).empty(), c.foreign) << StoreFileCheck::WhyForeign(db, c.log);
    }
    DatabaseHeader older = db;
    older.storeId = 0;  // before the store gave itself an id: only the count is compared
    EXPECT_TRUE(StoreFileCheck::WhyForeign(older, log(12, 6, 6)).empty());
    EXPECT_FALSE(StoreFileCheck::WhyForeign(older, log(12, 9, 9)).empty());
}

// With a few hundred KB free the log fills the disk after some sixty writes; it must be
// folded back then, not at its usual length of 1000 pages.
TEST(PrefStoreFilesTest, ANearlyFullDiskKeepsTakingWrites) {
    SmallDisk disk(2 << 20);
    if (!disk.WhyNot().empty()) GTEST_SKIP() << disk.WhyNot();
    const std::string dir = disk / "data";
    PrefStore store;
    ASSERT_TRUE(store.OpenDirectory(dir).IsOpen());
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(store.SetString("item" + std::to_string(i), std::string(200, 'x')));
    ASSERT_TRUE(store.Flush());
    // The space is taken only after the forty items are flushed, so the loop below starts with 256
    // KiB free and has to live within it.
    ASSERT_TRUE(disk.FillLeaving(256 << 10));

    engine::Log::Capture capture;
    int failed = 0;
    // Every commit adds at least a page to the log. With 4096-byte pages 256 KiB holds 64 of them,
    // so 2000 commits fit only if the log is folded back and reused many times. Failures are
    // counted, not asserted, so the loop runs to its end.
    for (int i = 1; i <= 2000; ++i) failed += store.SetInt("gold", i) ? 0 : 1;
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "is full")) << "the disk did fill up";
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    store.Close();
    ASSERT_EQ(store.OpenDirectory(dir).status, StoreOpenStatus::Opened);
    EXPECT_EQ(store.GetInt("gold"), 2000);
    EXPECT_EQ(store.GetString("item39"), std::string(200, 'x'));
}

TEST(PrefStoreFilesTest, AFullDiskAtOpenIsNamed) {
    SmallDisk disk(1 << 20);
    if (!disk.WhyNot().empty()) GTEST_SKIP() << disk.WhyNot();
    Write(disk / "old", {{"gold", 5}});
    const std::string before = ReadFile(disk / "old/prefs.db");
    ASSERT_TRUE(disk.FillLeaving(0));
    // "old" already has a database and "new" has not even a directory, and both must give the same
    // reason.
    for (const char* dir : {"old", "new"}) {
        SCOPED_TRACE(dir);
        PrefStore store;
        const auto result = store.OpenDirectory(disk / dir);
        EXPECT_EQ(result.status, StoreOpenStatus::Failed);
        EXPECT_NE(result.message.find("the disk holding '" + disk / dir + "/prefs.db' is full"), std::string::npos)
            << result.message;
        EXPECT_FALSE(store.IsOpen());
    }
    EXPECT_EQ(ReadFile(disk / "old/prefs.db"), before);
    // With the space free again the old store opens with its value, so the refusal was not
    // permanent.
    fs::remove(disk / "filler");
    PrefStore store;
    ASSERT_TRUE(store.OpenDirectory(disk / "old").IsOpen());
    EXPECT_EQ(store.GetInt("gold"), 5);
}

TEST(PrefStoreFilesTest, StoresThatCannotTakeWritesAreRefusedAndLeftAlone) {
    const std::string table = "CREATE TABLE prefs(";
    // A case either builds its own table through sql and leaves companion null, or leaves sql
    // empty and names a path to turn into a directory. The says field is the part of the message
    // that tells one reason from another.
    struct Case {
        const char* name;
        std::string sql;        // run on a new prefs.db; empty: a store of ours
        const char* companion;  // made a directory
        const char* says;
    };
    const Case cases[] = {
        {"other types", table + "key TEXT PRIMARY KEY, int_value TEXT, text_value TEXT)", nullptr,
         "(key TEXT PRIMARY KEY, int_value TEXT, text_value TEXT) instead of"},
        {"no primary key", table + "key TEXT, int_value INTEGER, text_value TEXT)", nullptr,
         "(key TEXT, int_value INTEGER, text_value TEXT) instead of"},
        {"another key", table + "key TEXT, int_value INTEGER, text_value TEXT, PRIMARY KEY(key, int_value))", nullptr,
         "primary key part 2"},
        {"strict with other types", table + "key TEXT PRIMARY KEY, int_value TEXT, text_value INTEGER) STRICT", nullptr,
         "instead of"},
        {"writes that vanish",
         table + "key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT);"
                 "CREATE TRIGGER gone AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key = new.key; END",
         nullptr, "acknowledged but reads back as nothing"},
        {"a column that refuses texts", table + "key TEXT PRIMARY KEY, int_value INTEGER NOT NULL, text_value TEXT)",
         nullptr, "a test write fails: NOT NULL constraint failed"},
        {"shared memory file is a directory", "", "-shm", "prefs.db-shm' is a directory"},
        {"log is a directory", "", "-wal", "prefs.db-wal' is a directory"},
        {"database is a directory", "", "", "prefs.db' is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const std::string path = tmp / "prefs.db";
        std::string error;
        // The sql check must come first, because building a std::string from a null companion is
        // undefined. An empty companion makes prefs.db itself the directory; "-wal" or "-shm" puts
        // one beside a valid store.
        if (!c.sql.empty()) {
            // The row fills int_value and leaves text_value null, so it satisfies even the table
            // whose int_value is NOT NULL. That table fails later, when the store tries an entry
            // that has no integer.
            ASSERT_TRUE(
                engine::SqlScript::Run(path, c.sql + ";INSERT INTO prefs(key, int_value) VALUES('gold', 5)", error))
                << error;
        } else if (std::string(c.companion).empty()) {
            fs::create_directory(path);
        } else {
            // Write has closed its store by the time it returns, which lets SQLite remove its
            // companion files and frees the name for the directory.
            Write(tmp.Path(), {{"gold", 5}});
            fs::create_directory(path + c.companion);
        }
        const std::string before = fs::is_regular_file(path) ? ReadFile(path) : "";

        engine::Log::Capture capture;
        PrefStore store;
        const auto result = store.OpenDirectory(tmp.Path());
        EXPECT_EQ(result.status, StoreOpenStatus::Failed);
        EXPECT_NE(result.message.find(tmp.Path() + "/prefs.db"), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
        EXPECT_NE(result.message.find("Nothing was changed"), std::string::npos) << result.message;
        EXPECT_FALSE(store.IsOpen());
        // A refused store turns the write down instead of keeping it in memory.
        EXPECT_FALSE(store.SetInt("gold", 6));
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(ReadFile(path), before);
        }
        // A table of another shape is not treated as corruption, so neither the database nor a log
        // may be renamed.
        EXPECT_TRUE(FilesStartingWith(tmp.Path(), "prefs.db.corrupt-").empty());
        EXPECT_TRUE(FilesStartingWith(tmp.Path(), "prefs.db-wal.").empty());
    }
}

TEST(PrefStoreFilesTest, AReadOnlyStoreIsRefused) {
    TempDir tmp;
    Write(tmp.Path(), {{"gold", 5}});
    const std::string path = tmp / "prefs.db";
    const std::string before = ReadFile(path);
    // The file becomes read-only after the seeding run and the snapshot, so the refusal concerns a
    // store that was valid and writable before.
    ReadOnlyFile readOnly(path);
    if (!readOnly.WhyNot().empty()) GTEST_SKIP() << readOnly.WhyNot();

    engine::Log::Capture capture;
    PrefStore store;
    const auto result = store.OpenDirectory(tmp.Path());
    EXPECT_EQ(result.status, StoreOpenStatus::Failed);
    EXPECT_NE(result.message.find("cannot use '" + path + "': the file cannot be written"), std::string::npos)
        << result.message;
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(ReadFile(path), before);
}

// A flush right after the commit that wakes the background fold waits for that fold and goes
// on; run many times over, so a wake-up lost between the worker's look and its sleep would hang.
TEST(PrefStoreFilesTest, AFlushRightAfterTheLogWakesTheFoldDoesNotWaitForEver) {
    TempDir tmp;
    PrefStore store;
    ASSERT_TRUE(store.OpenDirectory(tmp.Path()).IsOpen());
    // The counter runs on across the rounds, so no value repeats. The last i is 1099, and 1099 %
    // 50 is 49, which is why k49 ends up holding the final count of 22000.
    int written = 0;
    for (int round = 0; round < 20; ++round) {
        // Past the fold's length of log (a commit is a page or two), then at once a flush.
        for (int i = 0; i < 1100; ++i) ASSERT_TRUE(store.SetInt("k" + std::to_string(i % 50), ++written));
        // No timeout guards this call: a lost wake-up shows as a test that never ends, not as a
        // failed expectation.
        EXPECT_TRUE(store.Flush());
    }
    EXPECT_EQ(store.GetInt("k49", 0), written);
}

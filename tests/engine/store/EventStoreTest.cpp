/*
 * Exercises the event log against real temporary directories: rows appended through one store are
 * read back through a second store on the same directory and through the static file reader. The
 * tests take a log through two runs, then put an unusable file in its place, then give it a
 * directory that does not exist. OpenDirectory succeeds in the second situation and fails in the
 * third, yet Append has to work after both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/store/EventStore.h"
#include "engine/store/SqlScript.h"
#include "support/TempDir.h"

using engine::EventRow;
using engine::EventStore;

namespace {

// An n of 0 asks for the whole log, not for an empty result. Callers check the size before they
// index into the rows.
std::vector<EventRow> LastOf(const EventStore& store, size_t n) {
    std::vector<EventRow> rows;
    store.ReadLast(n, rows);
    return rows;
}

}  // namespace

TEST(EventStoreTest, RowsKeepTheirOrderRunAndTimeAndOutliveTheRunThatWroteThem) {
    testing_support::TempDir dir;
    std::string firstRun;
    {
        // This scope destroys the first store before the second opens the directory, so the second
        // can find the rows only in the file.
        EventStore store;
        std::string error;
        ASSERT_TRUE(store.OpenDirectory(dir.Path(), error)) << error;
        EXPECT_EQ(store.FilePath(), dir / "events.db");
        ASSERT_TRUE(store.Append("event", "level_start", R"({"level":"1"})"));
        ASSERT_TRUE(store.Append("user_property", "days_playing", R"({"value":"1"})"));
        ASSERT_TRUE(store.Append("event", "level_win", R"({"level":"1","time":"40"})"));
        firstRun = store.RunId();
    }
    EventStore again;
    std::string error;
    ASSERT_TRUE(again.OpenDirectory(dir.Path(), error)) << error;
    EXPECT_NE(again.RunId(), firstRun) << "each boot is a run of its own";
    ASSERT_TRUE(again.Append("event", "level_start", R"({"level":"2"})"));
    EXPECT_EQ(again.RowCount(), 4);

    // The log holds three rows of the first run and one of the second, so the last two straddle
    // the boundary between the runs.
    const std::vector<EventRow> last = LastOf(again, 2);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].name, "level_win") << "oldest first";
    EXPECT_EQ(last[0].runId, firstRun);
    EXPECT_EQ(last[0].parameters, R"({"level":"1","time":"40"})");
    EXPECT_EQ(last[1].runId, again.RunId());
    EXPECT_LT(last[0].seq, last[1].seq);
    EXPECT_EQ(last[1].time.size(), std::string("2026-01-01T00:00:00.000Z").size()) << last[1].time;
    EXPECT_EQ(LastOf(again, 0).size(), 4u) << "0 reads every row";

    // The limit counts from the end here too: 3 of the 4 rows drops the first level_start and
    // leaves days_playing at the front.
    std::vector<EventRow> read;
    ASSERT_TRUE(EventStore::ReadFile(dir / "events.db", 3, read, error)) << error;
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].kind, "user_property");
    EXPECT_EQ(read[0].name, "days_playing");
}

TEST(EventStoreTest, AFileThatIsNoLogIsMovedAsideAndAFreshLogStarts) {
    struct Case {
        const char* what;
        bool sqlTable;        // a database with an events table of another shape
        const char* content;  // else these bytes
    };
    for (const Case& c : {Case{"garbage bytes", false, "this is not a database at all, just text.........."},
                          Case{"a table of another shape", true, "CREATE TABLE events(x INTEGER)"}}) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const std::string file = dir / "events.db";
        if (c.sqlTable) {
            std::string error;
            ASSERT_TRUE(engine::SqlScript::Run(file, c.content, error)) << error;
        } else {
            // The temporary stream closes at the end of this statement, so the bytes are on file
            // before anything opens it.
            std::ofstream(file) << c.content;
        }
        // The plain read has to come before OpenDirectory, which moves the bad file away and puts
        // a good one in its place.
        std::vector<EventRow> rows;
        std::string error;
        EXPECT_FALSE(EventStore::ReadFile(file, 0, rows, error));
        EXPECT_FALSE(error.empty());

        EventStore store;
        // A successful open can still leave text in error, so the return value alone tells whether
        // the log is usable.
        ASSERT_TRUE(store.OpenDirectory(dir.Path(), error));
        EXPECT_NE(error.find("moved to"), std::string::npos) << error;
        EXPECT_TRUE(store.Append("event", "level_start", "{}"));
        size_t aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().filename().string().rfind("events.db.corrupt-", 0) == 0) ++aside;
        EXPECT_EQ(aside, 1u) << "kept, not deleted";
    }
}

TEST(EventStoreTest, WithoutAUsableDirectoryTheLogStaysInMemoryAndReadingAMissingFileSaysSo) {
    EventStore store;
    std::string error;
    EXPECT_FALSE(store.OpenDirectory("/nonexistent/holdout/dir", error));
    EXPECT_NE(error.find("/nonexistent/holdout/dir/events.db"), std::string::npos) << error;
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_TRUE(store.Append("event", "gold_spend", "{}")) << "the writer is never refused";
    EXPECT_EQ(store.RowCount(), 1);

    std::vector<EventRow> rows;
    EXPECT_FALSE(EventStore::ReadFile("/nonexistent/events.db", 0, rows, error));
    EXPECT_NE(error.find("no event log at '/nonexistent/events.db'"), std::string::npos) << error;
}

/*
 * Runs a SQLite-backed key-value preference store through typed reads and writes, nested
 * transactions, a full database, a killed writer, damaged files and a second opener. A
 * default-constructed store works in memory, while the disk tests open one on a temporary
 * directory that holds prefs.db. Durability is checked by closing the first store, or killing its
 * process, and opening the same directory again. That order matters, because a directory still
 * held by one store refuses another.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "support/TempDir.h"

using engine::LogLevel;
using engine::PrefStore;
using engine::StoreOpenStatus;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Masking with 0777 drops the file type bits and leaves the permissions. If stat fails, the zeroed
// struct gives 0, which matches neither 0700 nor 0600.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// rfind with position 0 is a prefix test. Names with -wal or -shm are SQLite side files that can
// accompany a database, so leaving them out makes one moved database count once.
std::vector<std::string> CorruptCopies(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0 &&
            e.path().filename().string().find("-wal") == std::string::npos &&
            e.path().filename().string().find("-shm") == std::string::npos)
            found.push_back(e.path().string());
    return found;
}

// Keys are outside input: none of these may change what the SQL does.
const char* const AWKWARD_KEYS[] = {"gold", "'; DROP TABLE prefs; --", "key with \"quotes\"", "", "ключ", "a\nb"};

}  // namespace

TEST(PrefStoreTest, ValuesDefaultsKindsAndDeletes) {
    PrefStore store;  // in memory
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
    EXPECT_FALSE(store.HasKey("missing"));

    for (const char* key : AWKWARD_KEYS) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(store.SetInt(key, -42));
        EXPECT_TRUE(store.HasKey(key));
        EXPECT_EQ(store.GetInt(key, 0), -42);
        EXPECT_EQ(store.GetString(key, "d"), "d") << "an int key reads as the text default";
        ASSERT_TRUE(store.SetString(key, "x'y\"z"));
        EXPECT_EQ(store.GetString(key), "x'y\"z");
        EXPECT_EQ(store.GetInt(key, 5), 5) << "a key turned to text no longer reads as an int";
    }
    EXPECT_TRUE(store.SetInt("max", INT32_MAX));
    EXPECT_TRUE(store.SetInt("min", INT32_MIN));
    EXPECT_EQ(store.GetInt("max"), INT32_MAX);
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    EXPECT_TRUE(store.SetString("empty", ""));
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "d"), "");

    std::vector<engine::PrefEntry> all;
    store.ReadAll(all);
    // Six awkward keys plus max, min and empty give 9 entries. The loop wrote its keys first as
    // int and then as text, so a larger count would mean that a change of kind adds a second
    // entry.
    EXPECT_EQ(all.size(), std::size(AWKWARD_KEYS) + 3);

    EXPECT_TRUE(store.DeleteKey("max"));
    EXPECT_FALSE(store.HasKey("max"));
    EXPECT_EQ(store.GetInt("max", 1), 1);
    EXPECT_TRUE(store.DeleteKey("never there"));
    EXPECT_TRUE(store.DeleteAll());
    // The vector still holds the 9 earlier entries, so an empty result also shows that ReadAll
    // replaces the content instead of appending.
    store.ReadAll(all);
    EXPECT_TRUE(all.empty());
}

TEST(PrefStoreTest, FileStoreKeepsEverythingAcrossReopen) {
    TempDir tmp;
    const std::string dir = tmp / "nested/data";
    {
        // Lives in its own block so that the destructor gives up the directory before the second
        // open below; there is no explicit Close.
        PrefStore store;
        const auto result = store.OpenDirectory(dir);
        ASSERT_EQ(result.status, StoreOpenStatus::Opened) << result.message;
        for (const char* key : AWKWARD_KEYS) store.SetString(key, std::string("v:") + key);
        store.SetInt("gold", 1234);
        store.SetString("map_save_data", "{\"roomSaveDatas\":[]}");
        store.SetInt("deleted", 1);
        store.DeleteKey("deleted");
    }
    EXPECT_EQ(ModeOf(tmp / "nested"), 0700u);
    EXPECT_EQ(ModeOf(dir), 0700u);
    EXPECT_EQ(ModeOf(dir + "/prefs.db"), 0600u);

    PrefStore store;
    ASSERT_EQ(store.OpenDirectory(dir).status, StoreOpenStatus::Opened);
    EXPECT_EQ(store.GetInt("gold"), 1234);
    EXPECT_EQ(store.GetString("map_save_data"), "{\"roomSaveDatas\":[]}");
    EXPECT_FALSE(store.HasKey("deleted"));
    for (const char* key : AWKWARD_KEYS) {
        // gold was written as text first and then replaced by the int 1234.
        if (std::string(key) != "gold") {
            EXPECT_EQ(store.GetString(key), std::string("v:") + key);
        }
    }
}

TEST(PrefStoreTest, TransactionsLandTogetherOrNotAtAll) {
    PrefStore store;
    {
        PrefStore::Transaction tx(store);
        store.SetInt("gold", 9);
        store.SetString("map", "a");
    }
    EXPECT_EQ(store.GetInt("gold"), 9);
    EXPECT_EQ(store.GetString("map"), "a");
    {
        PrefStore::Transaction tx(store);
        store.SetInt("gold", 8);
        {
            // Rolls back only what was written since this inner scope began: map returns from "b"
            // to "a", while gold stays 8 and is kept when tx ends without a rollback.
            PrefStore::Transaction inner(store);
            store.SetString("map", "b");
            inner.Rollback();
        }
        EXPECT_EQ(store.GetString("map"), "a") << "the inner rollback undoes its own write";
        EXPECT_EQ(store.GetInt("gold"), 8) << "and keeps the outer one";
    }
    EXPECT_EQ(store.GetInt("gold"), 8);
    {
        PrefStore::Transaction tx(store);
        store.SetInt("gold", 1);
        store.DeleteKey("map");
        tx.Rollback();
    }
    EXPECT_EQ(store.GetInt("gold"), 8);
    EXPECT_EQ(store.GetString("map"), "a");
    // Scopes that were rolled back and scopes that simply ended must both be counted down exactly
    // once, or the depth would not be back at 0.
    EXPECT_EQ(store.TransactionDepth(), 0u);
}

// A value read at one revision may be kept until the revision moves: every way what a read
// answers can change moves it (including a rollback and a write that failed), reads do not,
// and two stores never share one.
TEST(PrefStoreTest, TheRevisionMovesWithEveryChangeAndOnlyThen) {
    PrefStore store;
    PrefStore other;
    EXPECT_NE(store.Revision(), other.Revision());
    uint64_t seen = store.Revision();
    // Compares with the last revision seen and then adopts the current one, so a check covers only
    // the steps since the previous check.
    const auto moved = [&] {
        const bool m = store.Revision() != seen;
        seen = store.Revision();
        return m;
    };
    store.GetInt("gold");
    store.GetString("map");
    store.HasKey("gold");
    EXPECT_FALSE(moved()) << "reads";
    store.SetInt("gold", 5);
    EXPECT_TRUE(moved()) << "set";
    store.SetString("map", "a");
    EXPECT_TRUE(moved()) << "set text";
    store.DeleteKey("map");
    EXPECT_TRUE(moved()) << "delete";
    {
        PrefStore::Transaction tx(store);
        store.SetInt("gold", 6);
        // Taken after the write, so that the next check can be satisfied only by the rollback and
        // not by SetInt.
        seen = store.Revision();
        tx.Rollback();
    }
    EXPECT_TRUE(moved()) << "rollback";
    EXPECT_EQ(store.GetInt("gold"), 5);
    store.LimitPages(1);
    EXPECT_FALSE(store.SetString("big", std::string(200000, 'x')));
    EXPECT_TRUE(moved()) << "a failed write";
    store.DeleteAll();
    EXPECT_TRUE(moved()) << "delete all";
    store.Close();
    EXPECT_TRUE(moved()) << "close";
    store.OpenMemory();
    EXPECT_TRUE(moved()) << "open";
    EXPECT_NE(store.Revision(), other.Revision());
}

// On a full disk SQLite drops the whole open transaction itself: the scope goes on in
// memory, all of it, and lands whole once there is room again; nothing lands alone.
TEST(PrefStoreTest, AFailedWriteInsideATransactionKeepsTheScopeAllOrNothing) {
    TempDir tmp;
    {
        engine::Engine engine;
        PrefStore store;
        ASSERT_TRUE(store.OpenDirectory(tmp.Path()).IsOpen());
        ASSERT_TRUE(store.SetInt("before", 1));
        store.LimitPages(2);
        engine::Log::Capture log;
        {
            PrefStore::Transaction tx(store);
            store.SetInt("a", 1);
            EXPECT_FALSE(store.SetString("b", std::string(200000, 'x')));
            // False means not on disk yet, not lost. Storing c by itself would split the scope, so
            // it waits together with a and b.
            EXPECT_FALSE(store.SetInt("c", 1)) << "kept in memory with its scope";
            EXPECT_EQ(store.GetInt("a"), 1) << "the scope reads its own writes";
        }
        EXPECT_TRUE(store.IsHolding());
        EXPECT_EQ(store.HeldCount(), 3u);
        EXPECT_EQ(store.GetInt("c"), 1);
        EXPECT_EQ(store.TransactionDepth(), 0u);
        EXPECT_EQ(store.GetInt("before"), 1) << "what was saved before stays";
        EXPECT_FALSE(store.SetInt("later", 3)) << "still no room: it joins what is held";
        EXPECT_EQ(store.Outages(), 1u);
        // b, c and later all failed, but they belong to the same outage, so one error is expected
        // instead of three.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one outage, logged once";
        store.LimitPages(100000);
        EXPECT_TRUE(store.SetInt("after", 2)) << "the next write finds room and takes the held ones along";
        EXPECT_FALSE(store.IsHolding());
        store.Close();
    }
    PrefStore again;
    ASSERT_TRUE(again.OpenDirectory(tmp.Path()).IsOpen());
    for (const char* key : {"before", "a", "c", "later", "after"}) EXPECT_TRUE(again.HasKey(key)) << key;
    EXPECT_EQ(again.GetString("b").size(), 200000u);
}

// A child writes one key per committed set and reports each on a pipe; it is killed in
// the middle of the burst. Every reported write must be there, and the pair written in
// one transaction must come from one iteration.
TEST(PrefStoreTest, SigkillInABurstKeepsEveryCommittedWrite) {
    TempDir tmp;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With its copy of the read end closed, the child's write fails once the parent is gone,
        // which ends the otherwise endless loop.
        close(fds[0]);
        engine::Log::SetEnabled(false);
        PrefStore store;
        // _exit skips destructors and exit handlers copied from the parent by fork, so cleanup
        // that belongs to the parent, such as that of tmp, does not run here.
        if (!store.OpenDirectory(tmp.Path()).IsOpen()) _exit(3);
        for (int i = 0;; ++i) {
            {
                PrefStore::Transaction tx(store);
                store.SetInt("pending_a", i);
                store.SetInt("pending_b", i);
            }
            // Comes before the report on the pipe, so an index the parent receives stands for a
            // call that has already returned.
            store.SetInt("k" + std::to_string(i), i);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
    }
    // The parent must drop its write end, or read would block instead of returning 0 when the
    // child ends early.
    close(fds[1]);
    // last is the newest index received, with -1 for none. The loop stops after index 400, which
    // is 401 reports, or on a short read.
    int last = -1, value = 0;
    while (last < 400 && read(fds[0], &value, sizeof value) == sizeof value) last = value;
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped, its hold on the directory is over and the store below can open. An
    // early _exit(3) or _exit(4) shows up as a normal exit.
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << status;
    ASSERT_GE(last, 400);

    PrefStore store;
    const auto result = store.OpenDirectory(tmp.Path());
    ASSERT_EQ(result.status, StoreOpenStatus::Opened) << result.message;
    for (int i = 0; i <= last; ++i) ASSERT_EQ(store.GetInt("k" + std::to_string(i), -1), i) << "write " << i;
    // The pair written together is from one and the same iteration.
    EXPECT_EQ(store.GetInt("pending_a", -1), store.GetInt("pending_b", -2));
    // The child may have run past the last index read, so a later value is fine. An earlier one is
    // not, since the pair is written before the k key of the same iteration. The defaults -1 and
    // -2 differ so that a missing pair cannot compare equal.
    EXPECT_GE(store.GetInt("pending_a", -1), last);
}

TEST(PrefStoreTest, UnreadableFileIsMovedAsideAndPlayGoesOn) {
    // A zero byte follows "SQLite format 3". The case below passes the length as sizeof minus 1,
    // because a string built from the pointer alone would stop after 15 characters.
    static const char HEADER[] = "SQLite format 3\0garbage garbage garbage garbage garbage garbage garbage garbage";
    struct Case {
        const char* name;
        // When set, bytes is ignored: the case fills a real store and overwrites part of it in
        // place, leaving the length unchanged.
        bool truncateRealStore;
        std::string bytes;
    };
    const Case cases[] = {
        {"text file", false, "this is not a database\n"},
        {"one byte", false, "x"},  // SQLite alone takes it for an empty database and writes over it
        {"foreign header", false, std::string(HEADER, sizeof HEADER - 1)},
        {"damaged store", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const std::string path = tmp / "prefs.db";
        if (c.truncateRealStore) {
            PrefStore writer;
            ASSERT_TRUE(writer.OpenDirectory(tmp.Path()).IsOpen());
            // 2000 values of 64 characters are at least 128000 bytes, so junk written a third of
            // the way in lands far behind the file header.
            for (int i = 0; i < 2000; ++i) writer.SetString("k" + std::to_string(i), std::string(64, 'x'));
            writer.Close();
            // Overwrite a run of pages in the middle of the file with junk.
            std::string whole = ReadFile(path);
            whole.replace(whole.size() / 3, 4096, std::string(4096, '\x5a'));
            WriteFile(path, whole);
        } else {
            WriteFile(path, c.bytes);
        }
        const std::string before = ReadFile(path);

        engine::Log::Capture log;
        PrefStore store;
        const auto result = store.OpenDirectory(tmp.Path());
        ASSERT_EQ(result.status, StoreOpenStatus::Recovered) << result.message;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "not a readable database"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "prefs.db.corrupt-"));
        const auto copies = CorruptCopies(tmp.Path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0], result.movedAside);
        EXPECT_EQ(ReadFile(copies[0]), before) << "nothing is deleted: the old bytes are kept";

        // k1 was in the damaged store, so its absence shows that the replacement starts empty.
        EXPECT_FALSE(store.HasKey("k1"));
        EXPECT_TRUE(store.SetInt("gold", 5));
        store.Close();
        ASSERT_EQ(store.OpenDirectory(tmp.Path()).status, StoreOpenStatus::Opened);
        EXPECT_EQ(store.GetInt("gold"), 5);
    }
}

TEST(PrefStoreTest, SecondInstanceOnTheSameDirectoryIsRefused) {
    TempDir tmp;
    PrefStore first;
    ASSERT_EQ(first.OpenDirectory(tmp.Path()).status, StoreOpenStatus::Opened);
    first.SetInt("gold", 3);

    engine::Log::Capture log;
    PrefStore second;
    const auto refused = second.OpenDirectory(tmp.Path());
    EXPECT_EQ(refused.status, StoreOpenStatus::Locked);
    EXPECT_NE(refused.message.find("already running"), std::string::npos) << refused.message;
    EXPECT_NE(refused.message.find("process " + std::to_string(getpid())), std::string::npos) << refused.message;
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(second.SetInt("gold", 99)) << "a refused store takes no writes";

    first.Close();
    // A refusal is not final: the same object can open the directory once the holder has closed
    // it. Reading 3 also shows that the refused write of 99 was not kept for later.
    ASSERT_EQ(second.OpenDirectory(tmp.Path()).status, StoreOpenStatus::Opened);
    EXPECT_EQ(second.GetInt("gold"), 3);
}

TEST(PrefStoreTest, UncreatableDirectoryFailsWithoutTouchingAnything) {
    TempDir tmp;
    // A plain file as parent makes creation fail even for root, which a setup based on permissions
    // would not.
    WriteFile(tmp / "plain", "a file where a directory should be");
    engine::Log::Capture log;
    PrefStore store;
    const auto result = store.OpenDirectory(tmp / "plain/data");
    EXPECT_EQ(result.status, StoreOpenStatus::Failed);
    EXPECT_NE(result.message.find(tmp / "plain"), std::string::npos) << result.message;
    EXPECT_EQ(result.message.find("--"), std::string::npos) << "the program adds its own options: " << result.message;
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(ReadFile(tmp / "plain"), "a file where a directory should be");
}

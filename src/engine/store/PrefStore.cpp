#include "engine/store/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/store/StoreFileCheck.h"
#include "engine/store/StoreFileMove.h"

namespace engine {
namespace {

constexpr const char* SQL[] = {
    "SELECT int_value, text_value FROM prefs WHERE key = ?1",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, NULL) "
    "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
    "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, NULL, ?2) "
    "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SAVEPOINT prefs_scope",
    "RELEASE prefs_scope",
    "ROLLBACK TO prefs_scope",
    "SELECT key, int_value, text_value FROM prefs ORDER BY key",
};

void BindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Statements are reset on every exit so that no read keeps a snapshot open.
struct ResetOnExit {
    sqlite3_stmt* s;
    ~ResetOnExit() {
        if (s) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
};

bool QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    sqlite3_stmt* s = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        out = sqlite3_column_int64(s, 0);
        found = true;
    }
    sqlite3_finalize(s);
    return found;
}

// The only shape of table the store reads and writes.
struct Column {
    const char* name;
    const char* type;
    int primaryKey;  // position in the primary key, 0 when not part of it
};
constexpr Column COLUMNS[] = {{"key", "TEXT", 1}, {"int_value", "INTEGER", 0}, {"text_value", "TEXT", 0}};
constexpr const char* SHAPE = "key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT";

constexpr const char* UNCHANGED_CHECK_PERMISSIONS =
    ". Nothing was changed; check the file's permissions or choose another data directory.";

// A key no game uses; the probe that writes it is always rolled back.
constexpr std::string_view PROBE_KEY = ".store-probe";
constexpr int32_t PROBE_NUMBER = 0x5eed;
constexpr std::string_view PROBE_TEXT = "probe";

bool ReadLockHolder(int fd, std::string& pid) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return false;
    pid.assign(buf, static_cast<size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return !pid.empty();
}

// WAL pages after which the worker folds the log back into the database.
constexpr int CHECKPOINT_PAGES = 1000;

}  // namespace

// Runs passive checkpoints on its own connection when the main connection's commits have
// grown the WAL, so that the database file's sync happens off the main thread. A passive
// checkpoint never blocks the writer.
class PrefStore::Checkpointer {
public:
    Checkpointer(const std::string& path, const char* vfs) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs) != SQLITE_OK) {
            sqlite3_close_v2(db);
            db = nullptr;
            return;
        }
        sqlite3_busy_timeout(db, 100);
        // A connection finds the file in WAL mode only at its first read; until then its
        // checkpoints do nothing at all.
        if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            db = nullptr;
            return;
        }
        worker = std::thread([this] { Run(); });
    }
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> guard(lock);
            stop = true;
        }
        wake.notify_one();
        if (worker.joinable()) worker.join();
        if (db) sqlite3_close_v2(db);
    }
    bool IsRunning() const { return db != nullptr; }

    // Main thread, after each commit: `pages` is the WAL's length.
    void Committed(int pages) {
        if (pages < CHECKPOINT_PAGES || pending.load(std::memory_order_relaxed)) return;
        {
            // Under the lock: set between the worker's look and its sleep, the wake-up would be
            // lost and a flush waiting for the worker would wait for ever.
            std::lock_guard<std::mutex> guard(lock);
            pending.store(true);
        }
        wake.notify_one();
    }
    // Main thread: a checkpoint of ours under way would make a full fold answer busy.
    void WaitIdle() {
        std::unique_lock<std::mutex> guard(lock);
        idle.wait(guard, [this] { return !pending.load(); });
    }
    // A failure of the worker, reported (and cleared) on the main thread.
    int TakeFailure() { return failure.exchange(SQLITE_OK); }

private:
    void Run() {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            wake.wait(guard, [this] { return stop || pending.load(); });
            if (stop) return;
            guard.unlock();
            const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) failure.store(rc);
            guard.lock();
            pending.store(false);
            idle.notify_all();
        }
    }

    sqlite3* db = nullptr;
    std::thread worker;
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    bool stop = false;
    std::atomic<bool> pending{false};
    std::atomic<int> failure{SQLITE_OK};
};

namespace {
std::atomic<uint64_t> lastRevision{0};
}  // namespace

void PrefStore::Changed() const { revision = lastRevision.fetch_add(1, std::memory_order_relaxed) + 1; }

PrefStore::PrefStore() {
    Changed();
    OpenMemory();
}

PrefStore::~PrefStore() { Close(); }

std::string PrefStore::FilePath() const {
    return inMemory ? std::string(":memory:") : Paths::Join(directory, FILE_NAME);
}

bool PrefStore::OpenMemory() {
    Close();
    std::string reason;
    OpenFailure failure = OpenFailure::None;
    if (!OpenFile(":memory:", reason, failure)) {
        Log::Error("Preference store: cannot open an in-memory database: " + reason);
        lastOpen = StoreOpenResult{};
        lastOpen.message = reason;
        return false;
    }
    inMemory = true;
    lastOpen = StoreOpenResult{StoreOpenStatus::Opened, {}, {}};
    return true;
}

const char* StoreOpenStatusName(StoreOpenStatus status) {
    switch (status) {
        case StoreOpenStatus::Opened: return "opened";
        case StoreOpenStatus::Recovered: return "recovered";
        case StoreOpenStatus::LogMovedAside: return "log-moved-aside";
        case StoreOpenStatus::Locked: return "locked";
        case StoreOpenStatus::Failed: break;
    }
    return "failed";
}

StoreOpenResult PrefStore::OpenDirectory(const std::string& dir) {
    Close();
    lastOpen = OpenIn(dir);
    if (!lastOpen.message.empty()) Log::Error(lastOpen.message);
    return lastOpen;
}

StoreOpenResult PrefStore::OpenIn(const std::string& dir) {
    StoreOpenResult result;
    std::string error;
    if (!Paths::CreatePrivateDirectories(dir, error)) {
        result.message = "Preference store: " + error + "; choose a writable data directory.";
        return result;
    }

    const std::string lockPath = Paths::Join(dir, LOCK_NAME);
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        result.message = "Preference store: cannot open the lock file '" + lockPath + "': " + std::strerror(errno) +
                         "; choose a writable data directory.";
        return result;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        std::string holder;
        const bool known = ReadLockHolder(fd, holder);
        close(fd);
        result.status = StoreOpenStatus::Locked;
        result.message = "Another instance is already running on the data directory '" + dir + "'" +
                         (known ? " (process " + holder + ")" : std::string()) +
                         ". Quit it first, or use another data directory.";
        return result;
    }
    if (ftruncate(fd, 0) == 0) {
        const std::string pid = std::to_string(getpid()) + "\n";
        [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    }
    lockFd = fd;

    const std::string path = Paths::Join(dir, FILE_NAME);
    std::string notice;  // a foreign log moved aside
    auto refuse = [&](const std::string& what) {
        ReleaseLock();
        result.status = StoreOpenStatus::Failed;
        result.message = (notice.empty() ? "" : notice + " ") + "Preference store: " + what;
        return result;
    };

    // SQLite would open the store read-only, or fail at the first write, over a directory here.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string file = path + suffix;
        struct stat st {};
        if (stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return refuse("'" + file + "' is " + (S_ISDIR(st.st_mode) ? "a directory" : "not a regular file") +
                          " where the store keeps a file. Nothing was changed; move it away or choose another data "
                          "directory.");
    }

    DatabaseHeader header;
    if (!StoreFileCheck::ReadDatabaseHeader(path, header, error)) return refuse(error + UNCHANGED_CHECK_PERMISSIONS);
    std::string reason;
    OpenFailure failure = OpenFailure::None;
    if (header.fileSize > 0 && !header.isDatabase) {
        // SQLite takes a file shorter than a page for an empty database and writes over it.
        reason = "no database header in its " + std::to_string(header.fileSize) + " bytes";
        failure = OpenFailure::Unreadable;
    } else {
        // Before SQLite sees the log: it would replay any log with valid checksums over the file.
        const std::string logPath = path + "-wal";
        LogSummary log;
        if (!StoreFileCheck::ReadLog(logPath, log, error)) return refuse(error + UNCHANGED_CHECK_PERMISSIONS);
        if (const std::string why = StoreFileCheck::WhyForeign(header, log); !why.empty()) {
            std::string movedTo;
            if (!StoreFileMove::ToFreeName(logPath, ".foreign-", movedTo, error))
                return refuse("the write-ahead log '" + logPath + "' does not belong to '" + path + "' (" + why +
                              ") and " + error + ". Move the log away by hand or choose another data directory.");
            result.movedAside = movedTo;
            notice = "Preference store: the write-ahead log '" + logPath + "' does not belong to '" + path + "' (" +
                     why + "); moved it aside to '" + movedTo +
                     "' without replaying it and opened the store with its own data. The log is kept for inspection.";
        }
        // SQLite gives the -wal and -shm files the database file's mode: make it user-only first.
        if (const int dbFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); dbFd >= 0) close(dbFd);
        if (OpenFile(path, reason, failure)) {
            directory = dir;
            StartCheckpointer(path);
            result.status = notice.empty() ? StoreOpenStatus::Opened : StoreOpenStatus::LogMovedAside;
            result.message = notice;
            return result;
        }
    }
    if (failure == OpenFailure::DiskFull)
        return refuse("the disk holding '" + path + "' is full (" + reason +
                      "). Nothing was changed; free some disk space and start again.");
    if (failure != OpenFailure::Unreadable)
        return refuse("cannot use '" + path + "': " + reason +
                      ". Nothing was changed; check the file and its permissions, or choose another data directory.");

    std::string movedTo;
    if (!StoreFileMove::Aside(path, movedTo, error))
        return refuse("'" + path + "' is not a readable database (" + reason + ") and " + error +
                      ". Move the file away by hand or choose another data directory.");
    if (const int dbFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); dbFd >= 0) close(dbFd);
    std::string freshReason;
    if (!OpenFile(path, freshReason, failure))
        return refuse("moved the unreadable '" + path + "' aside to '" + movedTo +
                      "' but cannot start a fresh one: " + freshReason);
    directory = dir;
    StartCheckpointer(path);
    result.status = StoreOpenStatus::Recovered;
    result.movedAside = movedTo;
    result.message = (notice.empty() ? "" : notice + " ") + "Preference store: '" + path +
                     "' is not a readable database (" + reason + "); moved it aside to '" + movedTo +
                     "' and started a fresh store. The old file is kept for inspection.";
    return result;
}

void PrefStore::StartCheckpointer(const std::string& path) {
    checkpointer = std::make_unique<Checkpointer>(path, vfsName.empty() ? nullptr : vfsName.c_str());
    if (!checkpointer->IsRunning()) {
        // Without the worker the commit hook folds the log back itself, on the writing thread.
        checkpointer.reset();
        Log::Warning("Preference store: no background checkpoints for " + path + "; writes will sometimes wait.");
    }
}

int PrefStore::Committed(void* self, sqlite3* db, const char*, int pages) {
    auto* store = static_cast<PrefStore*>(self);
    // Once everything was folded back SQLite starts the log afresh at a commit; that log has no page 1 yet.
    if (pages < store->logPages) store->markPending = true;
    store->logPages = pages;
    if (store->checkpointer) store->checkpointer->Committed(pages);
    else if (pages >= CHECKPOINT_PAGES)
        sqlite3_wal_checkpoint(db, nullptr);  // as SQLite's own automatic checkpoint does
    return SQLITE_OK;
}

bool PrefStore::OpenFile(const std::string& path, std::string& reason, OpenFailure& failure) {
    Changed();
    failure = OpenFailure::None;
    const bool onDisk = path != ":memory:";
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, onDisk && !vfsName.empty() ? vfsName.c_str() : nullptr);

    auto fail = [&](int code, std::string why) {
        reason = std::move(why);
        const int primary = code & 0xff;
        // Growing the shared-memory index on a full disk fails as an I/O error.
        const bool full =
            primary == SQLITE_FULL || (primary == SQLITE_IOERR && db && sqlite3_system_errno(db) == ENOSPC);
        failure = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenFailure::Unreadable
                  : full                                                ? OpenFailure::DiskFull
                                                                        : OpenFailure::Unusable;
        CloseDatabase();
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    if (onDisk) {
        // SQLite falls back to reading only when the file cannot be opened for writing.
        if (sqlite3_db_readonly(db, "main") == 1)
            return fail(SQLITE_READONLY, "the file cannot be written (a read-only file or file system)");
        // The first read of the header tells a foreign file apart from a database.
        std::string check;
        rc = sqlite3_exec(
            db, "PRAGMA quick_check(1)",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                return 0;
            },
            &check, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
        if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check);
        // Before anything is written, so that a table of another shape is left exactly as it is.
        bool exists = false;
        if (!CheckSchema(reason, exists)) return fail(SQLITE_ERROR, reason);
        if (exists && !(Prepare(reason) && ProbeWrite(reason))) return fail(SQLITE_ERROR, reason);
        std::string mode;
        rc = sqlite3_exec(
            db, "PRAGMA journal_mode=WAL",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                return 0;
            },
            &mode, nullptr);
        if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
        if (mode != "wal")
            return fail(SQLITE_ERROR, "cannot turn on write-ahead logging (the file stays in " + mode + " mode)");
        if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, sqlite3_errmsg(db));
    }
    rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    if (!stmts[0] && !(Prepare(reason) && (!onDisk || ProbeWrite(reason)))) return fail(SQLITE_ERROR, reason);
    if (!onDisk) return true;

    sqlite3_wal_hook(db, &PrefStore::Committed, this);
    int64_t id = 0, count = 0;
    QueryInt(db, "PRAGMA application_id", id);
    QueryInt(db, "PRAGMA user_version", count);
    storeId = static_cast<uint32_t>(id);
    generation = static_cast<uint32_t>(count);
    // A write that must land before the store is called open; it also starts this run's log with page 1.
    if ((rc = WriteMark()) != SQLITE_OK)
        return fail(rc, std::string("a first write does not land: ") + sqlite3_errmsg(db));
    return true;
}

bool PrefStore::CheckSchema(std::string& reason, bool& exists) {
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    struct Found {
        std::string name, type;
        int primaryKey;
    };
    std::vector<Found> found;
    int keyParts = 0;
    while (sqlite3_step(info) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info, 2));
        found.push_back({name ? name : "", type ? type : "", sqlite3_column_int(info, 5)});
        keyParts += found.back().primaryKey > 0 ? 1 : 0;
    }
    sqlite3_finalize(info);
    exists = !found.empty();
    if (!exists) return true;  // the store creates its own

    bool same = found.size() == std::size(COLUMNS);
    std::string shape;
    for (size_t i = 0; i < found.size(); ++i) {
        const Found& f = found[i];
        if (same)
            same = f.name == COLUMNS[i].name && strcasecmp(f.type.c_str(), COLUMNS[i].type) == 0 &&
                   f.primaryKey == COLUMNS[i].primaryKey;
        shape += (i ? ", " : "") + f.name + (f.type.empty() ? "" : " " + f.type);
        if (f.primaryKey > 0)
            shape += keyParts == 1 ? " PRIMARY KEY" : " (primary key part " + std::to_string(f.primaryKey) + ")";
    }
    if (same) return true;
    reason = "its table prefs is (" + shape + ") instead of (" + SHAPE + ")";
    return false;
}

bool PrefStore::Prepare(std::string& reason) {
    for (int i = 0; i < STMT_COUNT; ++i) {
        if (sqlite3_prepare_v3(db, SQL[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts[i], nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

// A number and a text written through the store's own statements must read back as
// written; triggers, constraints or column types of a foreign table would not.
bool PrefStore::ProbeWrite(std::string& reason) {
    // A plain transaction: a savepoint released after its rollback would still commit page 1.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        reason = std::string("a test write cannot start: ") + sqlite3_errmsg(db);
        return false;
    }
    auto write = [&](Stmt which) {
        sqlite3_stmt* s = stmts[which];
        ResetOnExit reset{s};
        BindKey(s, PROBE_KEY);
        if (which == SET_INT) sqlite3_bind_int64(s, 2, PROBE_NUMBER);
        else sqlite3_bind_text(s, 2, PROBE_TEXT.data(), static_cast<int>(PROBE_TEXT.size()), SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_DONE) return true;
        reason = std::string("a test write fails: ") + sqlite3_errmsg(db);
        return false;
    };
    auto readsBack = [&](Stmt which) {
        PrefEntry e;
        const bool found = Read(PROBE_KEY, e);
        const bool same = which == SET_INT ? found && e.hasInt && e.intValue == PROBE_NUMBER && !e.hasText
                                           : found && e.hasText && e.textValue == PROBE_TEXT && !e.hasInt;
        if (!same)
            reason = std::string("a test write of a ") + (which == SET_INT ? "number" : "text") +
                     " is acknowledged but " + (found ? "reads back as something else" : "reads back as nothing");
        return same;
    };
    const bool ok = write(SET_INT) && readsBack(SET_INT) && write(SET_TEXT) && readsBack(SET_TEXT);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

// Puts page 1, with the store's id and the next log count, into the log (see
// StoreFileCheck): a new store gets its random id in the same commit.
int PrefStore::WriteMark() {
    uint32_t id = storeId;
    while (id == 0) sqlite3_randomness(sizeof id, &id);
    const uint32_t next = generation + 1;
    char sql[128];
    if (storeId == 0)
        std::snprintf(sql, sizeof sql, "BEGIN; PRAGMA application_id = %d; PRAGMA user_version = %d; COMMIT",
                      static_cast<int32_t>(id), static_cast<int32_t>(next));
    else std::snprintf(sql, sizeof sql, "PRAGMA user_version = %d", static_cast<int32_t>(next));
    auto run = [&] {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    };
    int rc = run();
    if ((rc & 0xff) == SQLITE_FULL && FoldLog() == SQLITE_OK) rc = run();
    if (rc != SQLITE_OK) return rc;
    storeId = id;
    generation = next;
    markPending = false;
    return SQLITE_OK;
}

int PrefStore::FoldLog() {
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // The next commit starts a new log.
        logPages = 0;
        markPending = true;
    }
    return rc;
}

void PrefStore::Close() {
    checkpointer.reset();
    if (db) {
        while (depth > 0) EndScope(true);
        if (!inMemory) Flush();
        if (IsHolding())
            Log::Error("Preference store: " + std::to_string(held.size()) + " value(s) kept in memory could not be written to " +
                       FilePath() + " before it closed; they are lost with this run.");
    }
    held.clear();
    heldClearsAll = false;
    outage = false;
    refusedInOutage = 0;
    CloseDatabase();
    ReleaseLock();
    inMemory = false;
    directory.clear();
}

void PrefStore::CloseDatabase() {
    Changed();
    for (auto*& s : stmts) {
        if (s) sqlite3_finalize(s);
        s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    depth = 0;
    failures = 0;
    aborted = false;
    scopeWriteCount = 0;
    scopeMarks.clear();
    fullInScope = false;
    warnedFull = false;
    storeId = 0;
    generation = 0;
    markPending = false;
    logPages = 0;
}

void PrefStore::ReleaseLock() {
    if (lockFd >= 0) {
        [[maybe_unused]] const int truncated = ftruncate(lockFd, 0);
        flock(lockFd, LOCK_UN);
        close(lockFd);
    }
    lockFd = -1;
}

int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    if (!db) return defaultValue;
    if (StoreWrite kept; Overlay(key, kept)) return kept.kind == StoreWrite::Kind::Int ? kept.intValue : defaultValue;
    sqlite3_stmt* s = stmts[GET];
    ResetOnExit reset{s};
    BindKey(s, key);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Changed();  // not an answer: the next read asks again
    if (rc != SQLITE_ROW || sqlite3_column_type(s, 0) != SQLITE_INTEGER) return defaultValue;
    const int64_t v = sqlite3_column_int64(s, 0);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        Log::Warning("Preference '" + std::string(key) + "' holds " + std::to_string(v) +
                     ", outside the 32-bit range; reading the default instead.");
        return defaultValue;
    }
    return static_cast<int32_t>(v);
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!db) return std::string(defaultValue);
    if (StoreWrite kept; Overlay(key, kept))
        return std::string(kept.kind == StoreWrite::Kind::Text ? kept.text : defaultValue);
    sqlite3_stmt* s = stmts[GET];
    ResetOnExit reset{s};
    BindKey(s, key);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Changed();
    if (rc != SQLITE_ROW || sqlite3_column_type(s, 1) != SQLITE_TEXT) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 1)));
}

bool PrefStore::HasKey(std::string_view key) const {
    if (!db) return false;
    if (StoreWrite kept; Overlay(key, kept))
        return kept.kind == StoreWrite::Kind::Int || kept.kind == StoreWrite::Kind::Text;
    sqlite3_stmt* s = stmts[HAS];
    ResetOnExit reset{s};
    BindKey(s, key);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Changed();
    return rc == SQLITE_ROW;
}

bool PrefStore::SetInt(std::string_view key, int32_t value) {
    StoreWrite w;
    w.kind = StoreWrite::Kind::Int;
    w.key = key;
    w.intValue = value;
    return Write(w, "set");
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
    StoreWrite w;
    w.kind = StoreWrite::Kind::Text;
    w.key = key;
    w.text = value;
    return Write(w, "set");
}

bool PrefStore::DeleteKey(std::string_view key) {
    StoreWrite w;
    w.kind = StoreWrite::Kind::Delete;
    w.key = key;
    return Write(w, "delete");
}

bool PrefStore::DeleteAll() {
    StoreWrite w;
    w.kind = StoreWrite::Kind::DeleteAll;
    return Write(w, "delete all keys");
}

bool PrefStore::Write(const StoreWrite& w, const char* what) {
    Changed();
    if (!db) {
        WriteFailed(SQLITE_MISUSE, what, w.key);
        return false;
    }
    if (depth > 0) {
        Record(w);
        if (aborted) return false;  // kept in memory with the rest of its scope
        const int rc = StepWrite(w);
        if (rc == SQLITE_DONE) return true;
        KeepScopeInMemory(rc, what, w.key);
        return false;
    }
    if (IsHolding()) {
        // Behind what is held, never before it: it joins and all of it is tried together.
        Hold(w);
        return RetryHeld();
    }
    TellLanding(&w, 1);
    const int rc = StepWrite(w);
    if (checkpointer)
        if (const int late = checkpointer->TakeFailure(); late != SQLITE_OK)
            Log::Warning("Preference store: a background checkpoint of " + FilePath() + " failed (code " +
                         std::to_string(late) + "); values stay safe in the write-ahead log.");
    TellLanded(rc == SQLITE_DONE);
    if (rc == SQLITE_DONE) {
        // A mark that fails only leaves this log harder to tell apart; it is tried after the next commit.
        if (markPending) WriteMark();
        return true;
    }
    Hold(w);
    Refused(rc, what, w.key);
    return false;
}

// One write through its prepared statement; SQLite's answer.
int PrefStore::StepWrite(const StoreWrite& w) {
    Stmt which = SET_INT;
    switch (w.kind) {
        case StoreWrite::Kind::Int: which = SET_INT; break;
        case StoreWrite::Kind::Text: which = SET_TEXT; break;
        case StoreWrite::Kind::Delete: which = DELETE_KEY; break;
        case StoreWrite::Kind::DeleteAll: which = DELETE_ALL; break;
    }
    sqlite3_stmt* s = stmts[which];
    ResetOnExit reset{s};
    if (which != DELETE_ALL) BindKey(s, w.key);
    if (which == SET_INT) sqlite3_bind_int64(s, 2, w.intValue);
    if (which == SET_TEXT) sqlite3_bind_text(s, 2, w.text.data(), static_cast<int>(w.text.size()), SQLITE_STATIC);
    return StepWithRoom(s);
}

// What memory knows of `key` over the database: the open scopes' own writes when they run
// in memory, then the held values.
bool PrefStore::Overlay(std::string_view key, StoreWrite& out) const {
    if (aborted) {
        for (size_t i = scopeWriteCount; i-- > 0;) {
            const ScopeWrite& e = scopeWrites[i];
            if (e.kind == StoreWrite::Kind::DeleteAll) {
                out.kind = StoreWrite::Kind::Delete;
                return true;
            }
            if (e.key == key) {
                out.kind = e.kind;
                out.intValue = e.intValue;
                out.text = e.text;
                return true;
            }
        }
    }
    if (!held.empty()) {
        if (const auto it = held.find(key); it != held.end()) {
            out.kind = it->second.kind;
            out.intValue = it->second.intValue;
            out.text = it->second.text;
            return true;
        }
    }
    if (heldClearsAll) {
        out.kind = StoreWrite::Kind::Delete;
        return true;
    }
    return false;
}

void PrefStore::Hold(const StoreWrite& w) {
    if (w.kind == StoreWrite::Kind::DeleteAll) {
        held.clear();
        heldClearsAll = true;
        return;
    }
    auto it = held.find(w.key);
    if (it == held.end()) it = held.emplace(std::string(w.key), Held{}).first;
    it->second.kind = w.kind;
    it->second.intValue = w.intValue;
    it->second.text.assign(w.text);
}

// Scope writes are noted so that a scope the disk refuses can go on in memory; the spare
// entries keep their strings, so a scope of a few writes allocates nothing after the first.
void PrefStore::Record(const StoreWrite& w) {
    if (scopeWriteCount == scopeWrites.size()) scopeWrites.emplace_back();
    ScopeWrite& e = scopeWrites[scopeWriteCount++];
    e.kind = w.kind;
    e.key.assign(w.key);
    e.intValue = w.intValue;
    e.text.assign(w.text);
}

// The disk refused a write of the open scopes: SQLite's transaction goes, the scopes go on in memory.
void PrefStore::KeepScopeInMemory(int code, const char* what, std::string_view key) {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    aborted = true;
    Refused(code, what, key);
}

// The start of an outage is logged and counted once; the writes refused after it are counted.
void PrefStore::Refused(int code, const char* what, std::string_view key) {
    if (outage) {
        ++refusedInOutage;
        return;
    }
    outage = true;
    refusedInOutage = 1;
    // A statement reset since the failure leaves no message on the connection; the code has one.
    const std::string detail = sqlite3_errcode(db) == SQLITE_OK ? sqlite3_errstr(code) : sqlite3_errmsg(db);
    Log::Error("Preference store: could not " + std::string(what) + (key.empty() ? "" : " '" + std::string(key) + "'") +
               " in " + FilePath() + ": " + detail + " (code " + std::to_string(code) +
               "). The value is kept in memory and written when the disk answers again; free disk space or check "
               "the data directory.");
    OutageBegan();
}

void PrefStore::OutageBegan() {
    ++outages;
    if (onOutage) onOutage();
}

bool PrefStore::RetryHeld() {
    if (!IsHolding()) return true;
    if (!db || depth > 0) return false;
    landing.clear();
    if (heldClearsAll) {
        StoreWrite w;
        w.kind = StoreWrite::Kind::DeleteAll;
        landing.push_back(w);
    }
    for (const auto& [key, value] : held) {
        StoreWrite w;
        w.kind = value.kind;
        w.key = key;
        w.intValue = value.intValue;
        w.text = value.text;
        landing.push_back(w);
    }
    auto attempt = [&] {
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (size_t i = 0; rc == SQLITE_OK && i < landing.size(); ++i) {
            if (const int step = StepWrite(landing[i]); step != SQLITE_DONE) rc = step;
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    };
    if (watcher) watcher->Landing(landing.data(), landing.size());
    // StepWithRoom does not fold the log inside a transaction: a full disk folds it here.
    depth = 1;
    int rc = attempt();
    depth = 0;
    if ((rc & 0xff) == SQLITE_FULL && !inMemory && FoldLog() == SQLITE_OK) {
        depth = 1;
        rc = attempt();
        depth = 0;
    }
    fullInScope = false;
    TellLanded(rc == SQLITE_OK);
    if (rc != SQLITE_OK) {
        ++refusedInOutage;
        return false;
    }
    Log::Message("Preference store: the disk answers again; " + std::to_string(landing.size()) +
                 " value(s) kept in memory are written to " + FilePath() + " (" + std::to_string(refusedInOutage) +
                 " write(s) were refused meanwhile).");
    held.clear();
    heldClearsAll = false;
    outage = false;
    refusedInOutage = 0;
    if (markPending) WriteMark();
    return true;
}

std::string PrefStore::IntegrityCheck() const {
    if (!db) return "closed";
    std::string answer;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            text += (text.empty() ? "" : "; ") + std::string(values[0] ? values[0] : "");
            return 0;
        },
        &answer, nullptr);
    return answer.empty() ? "no answer" : answer;
}

void PrefStore::TellLanding(const StoreWrite* writes, size_t count) {
    if (watcher) watcher->Landing(writes, count);
}

void PrefStore::TellLanded(bool onDisk) {
    if (watcher) watcher->Landed(onDisk);
}

// On a nearly full disk it is the log that grew: fold it back into the database, which
// empties it, and try once more.
int PrefStore::StepWithRoom(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if ((rc & 0xff) != SQLITE_FULL || inMemory) return rc;
    if (depth > 0) {
        // SQLite may have dropped the scope already; the log is folded back once it ends.
        fullInScope = true;
        return rc;
    }
    if (FoldLog() != SQLITE_OK) return rc;
    if (!warnedFull) {
        warnedFull = true;
        Log::Warning("Preference store: the disk holding " + FilePath() +
                     " is full; the write-ahead log is folded back into the database whenever a write needs room.");
    }
    sqlite3_reset(s);
    return sqlite3_step(s);
}

void PrefStore::WriteFailed(int code, const char* what, std::string_view key) {
    ++failures;
    const std::string detail = db ? sqlite3_errmsg(db) : "the store is closed";
    Log::Error("Preference store: could not " + std::string(what) + (key.empty() ? "" : " '" + std::string(key) + "'") +
               " in " + FilePath() + ": " + detail + " (code " + std::to_string(code) +
               "). The value was not saved; free disk space or check the data directory.");
}

bool PrefStore::Exec(Stmt which) {
    sqlite3_stmt* s = stmts[which];
    ResetOnExit reset{s};
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    if ((rc & 0xff) == SQLITE_FULL) fullInScope = true;
    return false;
}

bool PrefStore::Flush() {
    if (!db || inMemory) return db != nullptr;
    const bool written = RetryHeld();
    if (checkpointer) checkpointer->WaitIdle();
    const int rc = FoldLog();
    if (rc == SQLITE_OK) return written;
    if ((rc & 0xff) == SQLITE_BUSY) {
        // A reader (a tool) holds the log; the data is committed already, the next flush folds it in.
        Log::Warning("Preference store: flush postponed, another reader is using " + FilePath() + ".");
        return true;
    }
    Log::Error("Preference store: flush of " + FilePath() + " failed: " + sqlite3_errmsg(db) +
               ". Committed values are kept in the write-ahead log.");
    if (!outage) OutageBegan();  // nothing is lost, but the disk is in trouble: the player hears of it
    return false;
}

namespace {

// Columns (first, first + 1) of the current row: int_value, text_value.
void ReadValues(sqlite3_stmt* s, int first, PrefEntry& e) {
    e.hasInt = sqlite3_column_type(s, first) == SQLITE_INTEGER;
    e.intValue = e.hasInt ? sqlite3_column_int64(s, first) : 0;
    e.hasText = sqlite3_column_type(s, first + 1) == SQLITE_TEXT;
    e.textValue.clear();
    if (e.hasText) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, first + 1));
        e.textValue.assign(text, static_cast<size_t>(sqlite3_column_bytes(s, first + 1)));
    }
}

}  // namespace

bool PrefStore::Read(std::string_view key, PrefEntry& out) const {
    if (!db) return false;
    if (StoreWrite kept; Overlay(key, kept)) {
        if (kept.kind != StoreWrite::Kind::Int && kept.kind != StoreWrite::Kind::Text) return false;
        out.key.assign(key);
        out.hasInt = kept.kind == StoreWrite::Kind::Int;
        out.intValue = out.hasInt ? kept.intValue : 0;
        out.hasText = kept.kind == StoreWrite::Kind::Text;
        out.textValue.assign(out.hasText ? kept.text : std::string_view{});
        return true;
    }
    sqlite3_stmt* s = stmts[GET];
    ResetOnExit reset{s};
    BindKey(s, key);
    if (sqlite3_step(s) != SQLITE_ROW) return false;
    out.key.assign(key);
    ReadValues(s, 0, out);
    return true;
}

void PrefStore::ReadAll(std::vector<PrefEntry>& out) const {
    out.clear();
    if (!db) return;
    sqlite3_stmt* s = stmts[LIST];
    ResetOnExit reset{s};
    while (sqlite3_step(s) == SQLITE_ROW) {
        PrefEntry e;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        e.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        ReadValues(s, 1, e);
        out.push_back(std::move(e));
    }
    if (!aborted && !IsHolding()) return;
    // What memory holds over the file: every key either source knows, read through Read.
    std::vector<std::string> keys;
    if (!heldClearsAll)
        for (const PrefEntry& e : out) keys.push_back(e.key);
    for (const auto& entry : held) keys.push_back(entry.first);
    if (aborted)
        for (size_t i = 0; i < scopeWriteCount; ++i)
            if (scopeWrites[i].kind != StoreWrite::Kind::DeleteAll) keys.push_back(scopeWrites[i].key);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    out.clear();
    for (const std::string& key : keys)
        if (PrefEntry e; Read(key, e)) out.push_back(std::move(e));
}

void PrefStore::LimitPages(int pages) {
    if (!db) return;
    const std::string pragma = "PRAGMA max_page_count = " + std::to_string(pages < 1 ? 1 : pages);
    sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
}

bool PrefStore::BeginScope() {
    if (!db) return false;
    scopeMarks.push_back(scopeWriteCount);
    // Held values come first: a scope begun behind them runs in memory and joins them.
    if (depth == 0 && IsHolding() && !RetryHeld()) aborted = true;
    if (!aborted && !Exec(SAVEPOINT)) KeepScopeInMemory(SQLITE_IOERR, "begin a transaction", {});
    ++depth;
    return true;
}

void PrefStore::EndScope(bool commit) {
    if (!db || depth == 0) return;
    Changed();  // a rollback brings older values back
    const size_t mark = scopeMarks.empty() ? 0 : scopeMarks.back();
    if (!scopeMarks.empty()) scopeMarks.pop_back();
    if (!commit) scopeWriteCount = mark;  // the scope's own writes are undone, in memory as in SQLite
    if (aborted) {
        EndInMemory();
        return;
    }
    if (!commit) Exec(ROLLBACK_TO);
    const bool outermost = depth == 1;
    if (outermost) {
        landing.clear();
        for (size_t i = 0; i < scopeWriteCount; ++i) landing.push_back(AsWrite(scopeWrites[i]));
        if (!landing.empty()) TellLanding(landing.data(), landing.size());
    }
    // RELEASE pops the scope; at the outermost one it commits, and the disk may refuse that.
    const bool released = Exec(RELEASE);
    if (outermost && scopeWriteCount > 0) TellLanded(released);
    if (!released) {
        // The writes of every open scope go on in memory.
        KeepScopeInMemory(sqlite3_extended_errcode(db), "commit a transaction", {});
        EndInMemory();
        return;
    }
    if (--depth == 0) {
        scopeWriteCount = 0;
        AfterOutermostScope();
    }
}

void PrefStore::EndInMemory() {
    if (--depth > 0) return;
    // The scopes ran in memory: all of their writes join the held values and are tried together.
    for (size_t i = 0; i < scopeWriteCount; ++i) Hold(AsWrite(scopeWrites[i]));
    scopeWriteCount = 0;
    aborted = false;
    AfterOutermostScope();
    RetryHeld();
}

StoreWrite PrefStore::AsWrite(const ScopeWrite& e) {
    StoreWrite w;
    w.kind = e.kind;
    w.key = e.key;
    w.intValue = e.intValue;
    w.text = e.text;
    return w;
}

void PrefStore::AfterOutermostScope() {
    if (inMemory) return;
    // A scope cannot be tried again, but the next write finds room.
    if (fullInScope) {
        fullInScope = false;
        FoldLog();
    }
    if (markPending) WriteMark();
}

PrefStore::Transaction::Transaction(PrefStore& s) : store(&s) {
    failuresAtStart = s.failures;
    active = s.BeginScope();
}

PrefStore::Transaction::~Transaction() {
    if (active) store->EndScope(store->failures == failuresAtStart);
}

void PrefStore::Transaction::Rollback() {
    if (active) store->EndScope(false);
    active = false;
}

}  // namespace engine

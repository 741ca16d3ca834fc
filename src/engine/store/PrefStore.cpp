#include "engine/store/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool IsUnreadable(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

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

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

// Moves <path> (and its -wal/-shm companions) to a free name <path>.corrupt-<time>[-n].
bool MoveAside(const std::string& path, std::string& movedTo, std::string& error) {
    const std::string base = path + ".corrupt-" + Timestamp();
    std::string target = base;
    for (int n = 2; Paths::IsFile(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        error = "cannot move '" + path + "' aside: " + std::strerror(errno);
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = path + suffix;
        if (Paths::IsFile(companion)) std::rename(companion.c_str(), (target + suffix).c_str());
    }
    movedTo = target;
    return true;
}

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
    explicit Checkpointer(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            db = nullptr;
            return;
        }
        sqlite3_busy_timeout(db, 100);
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
        pending.store(true);
        wake.notify_one();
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
            pending.store(false);
            guard.lock();
        }
    }

    sqlite3* db = nullptr;
    std::thread worker;
    std::mutex lock;
    std::condition_variable wake;
    bool stop = false;
    std::atomic<bool> pending{false};
    std::atomic<int> failure{SQLITE_OK};
};

PrefStore::PrefStore() { OpenMemory(); }

PrefStore::~PrefStore() { Close(); }

std::string PrefStore::FilePath() const {
    return inMemory ? std::string(":memory:") : Paths::Join(directory, FILE_NAME);
}

bool PrefStore::OpenMemory() {
    Close();
    std::string reason;
    bool unreadable = false;
    if (!OpenFile(":memory:", reason, unreadable)) {
        Log::Error("Preference store: cannot open an in-memory database: " + reason);
        return false;
    }
    inMemory = true;
    return true;
}

StoreOpenResult PrefStore::OpenDirectory(const std::string& dir) {
    Close();
    StoreOpenResult result;
    std::string error;
    if (!Paths::CreatePrivateDirectories(dir, error)) {
        result.message = "Preference store: " + error + "; choose a writable --data-dir.";
        Log::Error(result.message);
        return result;
    }

    const std::string lockPath = Paths::Join(dir, LOCK_NAME);
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        result.message = "Preference store: cannot open the lock file '" + lockPath + "': " + std::strerror(errno) +
                         "; choose a writable --data-dir.";
        Log::Error(result.message);
        return result;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        std::string holder;
        const bool known = ReadLockHolder(fd, holder);
        close(fd);
        result.status = StoreOpenStatus::Locked;
        result.message = "Another Holdout is already running on the data directory '" + dir + "'" +
                         (known ? " (process " + holder + ")" : std::string()) +
                         ". Quit it first, or start this one with another --data-dir.";
        Log::Error(result.message);
        return result;
    }
    if (ftruncate(fd, 0) == 0) {
        const std::string pid = std::to_string(getpid()) + "\n";
        [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    }
    lockFd = fd;

    const std::string path = Paths::Join(dir, FILE_NAME);
    // SQLite gives the -wal and -shm files the database file's mode: make it user-only first.
    if (const int dbFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); dbFd >= 0) close(dbFd);

    std::string reason;
    bool unreadable = false;
    if (OpenFile(path, reason, unreadable)) {
        directory = dir;
        StartCheckpointer(path);
        result.status = StoreOpenStatus::Opened;
        return result;
    }
    if (!unreadable) {
        ReleaseLock();
        result.message = "Preference store: cannot open '" + path + "': " + reason +
                         ". Nothing was changed; check the file's permissions or choose another --data-dir.";
        Log::Error(result.message);
        return result;
    }

    std::string movedTo;
    if (!MoveAside(path, movedTo, error)) {
        ReleaseLock();
        result.message = "Preference store: '" + path + "' is not a readable database (" + reason + ") and " + error +
                         ". Move the file away by hand or choose another --data-dir.";
        Log::Error(result.message);
        return result;
    }
    if (const int dbFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); dbFd >= 0) close(dbFd);
    if (!OpenFile(path, error, unreadable)) {
        ReleaseLock();
        result.message = "Preference store: moved the unreadable '" + path + "' aside to '" + movedTo +
                         "' but cannot create a fresh one: " + error;
        Log::Error(result.message);
        return result;
    }
    directory = dir;
    StartCheckpointer(path);
    result.status = StoreOpenStatus::Recovered;
    result.movedAside = movedTo;
    result.message = "Preference store: '" + path + "' is not a readable database (" + reason +
                     "); moved it aside to '" + movedTo +
                     "' and started a fresh store. The old file is kept for inspection.";
    Log::Error(result.message);
    return result;
}

void PrefStore::StartCheckpointer(const std::string& path) {
    checkpointer = std::make_unique<Checkpointer>(path);
    if (!checkpointer->IsRunning()) {
        // Without the worker SQLite folds the log back itself, on the writing thread.
        checkpointer.reset();
        Log::Warning("Preference store: no background checkpoints for " + path + "; writes will sometimes wait.");
        return;
    }
    sqlite3_wal_autocheckpoint(db, 0);
    sqlite3_wal_hook(
        db,
        [](void* self, sqlite3*, const char*, int pages) {
            auto* store = static_cast<PrefStore*>(self);
            if (store->checkpointer) store->checkpointer->Committed(pages);
            return SQLITE_OK;
        },
        this);
}

bool PrefStore::OpenFile(const std::string& path, std::string& reason, bool& unreadable) {
    unreadable = false;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        unreadable = IsUnreadable(rc);
        CloseDatabase();
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    auto fail = [&](int code) {
        reason = sqlite3_errmsg(db);
        unreadable = IsUnreadable(code);
        CloseDatabase();
        return false;
    };

    if (path != ":memory:") {
        // The first read of the header tells a foreign file apart from a database.
        if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
        if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc);
        std::string check;
        rc = sqlite3_exec(
            db, "PRAGMA quick_check(1)",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                return 0;
            },
            &check, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        if (check != "ok") {
            reason = "integrity check: " + check;
            unreadable = true;
            CloseDatabase();
            return false;
        }
    }
    rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (!Prepare(reason)) {
        // A prefs table of another shape: not our store.
        unreadable = true;
        CloseDatabase();
        return false;
    }
    return true;
}

bool PrefStore::Prepare(std::string& reason) {
    // The table must have exactly our columns, in order.
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    std::string columns;
    while (sqlite3_step(info) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        columns += (columns.empty() ? "" : ",") + std::string(name ? name : "");
    }
    sqlite3_finalize(info);
    if (columns != "key,int_value,text_value") {
        reason = "table prefs has the columns (" + columns + ") instead of (key,int_value,text_value)";
        return false;
    }
    for (int i = 0; i < STMT_COUNT; ++i) {
        if (sqlite3_prepare_v3(db, SQL[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts[i], nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

void PrefStore::Close() {
    checkpointer.reset();
    if (db) {
        while (depth > 0) EndScope(true);
        if (!inMemory) Flush();
    }
    CloseDatabase();
    ReleaseLock();
    inMemory = false;
    directory.clear();
}

void PrefStore::CloseDatabase() {
    for (auto*& s : stmts) {
        if (s) sqlite3_finalize(s);
        s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    depth = 0;
    failures = 0;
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
    sqlite3_stmt* s = stmts[GET];
    ResetOnExit reset{s};
    BindKey(s, key);
    if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_type(s, 0) != SQLITE_INTEGER) return defaultValue;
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
    sqlite3_stmt* s = stmts[GET];
    ResetOnExit reset{s};
    BindKey(s, key);
    if (sqlite3_step(s) != SQLITE_ROW || sqlite3_column_type(s, 1) != SQLITE_TEXT) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 1)));
}

bool PrefStore::HasKey(std::string_view key) const {
    if (!db) return false;
    sqlite3_stmt* s = stmts[HAS];
    ResetOnExit reset{s};
    BindKey(s, key);
    return sqlite3_step(s) == SQLITE_ROW;
}

bool PrefStore::SetInt(std::string_view key, int32_t value) {
    if (!db) {
        WriteFailed(SQLITE_MISUSE, "set", key);
        return false;
    }
    sqlite3_bind_int64(stmts[SET_INT], 2, value);
    return RunWrite(SET_INT, key, "set");
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
    if (!db) {
        WriteFailed(SQLITE_MISUSE, "set", key);
        return false;
    }
    sqlite3_bind_text(stmts[SET_TEXT], 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return RunWrite(SET_TEXT, key, "set");
}

bool PrefStore::DeleteKey(std::string_view key) {
    if (!db) {
        WriteFailed(SQLITE_MISUSE, "delete", key);
        return false;
    }
    return RunWrite(DELETE_KEY, key, "delete");
}

bool PrefStore::DeleteAll() {
    if (!db) {
        WriteFailed(SQLITE_MISUSE, "delete all keys", {});
        return false;
    }
    return RunWrite(DELETE_ALL, {}, "delete all keys");
}

bool PrefStore::RunWrite(Stmt which, std::string_view key, const char* what) {
    if (aborted) {
        WriteFailed(SQLITE_ABORT, what, key);
        return false;
    }
    sqlite3_stmt* s = stmts[which];
    ResetOnExit reset{s};
    if (which != DELETE_ALL) BindKey(s, key);
    const int rc = sqlite3_step(s);
    if (checkpointer)
        if (const int late = checkpointer->TakeFailure(); late != SQLITE_OK)
            Log::Warning("Preference store: a background checkpoint of " + FilePath() + " failed (code " +
                         std::to_string(late) + "); values stay safe in the write-ahead log.");
    if (rc == SQLITE_DONE) return true;
    if (depth > 0 && sqlite3_get_autocommit(db)) aborted = true;
    WriteFailed(rc, what, key);
    return false;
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
    WriteFailed(rc, "run a transaction step", {});
    return false;
}

bool PrefStore::Flush() {
    if (!db || inMemory) return db != nullptr;
    int logFrames = 0, checkpointed = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &checkpointed);
    if (rc == SQLITE_OK) return true;
    if ((rc & 0xff) == SQLITE_BUSY) {
        // A reader (a tool) holds the log; the data is committed already, the next flush folds it in.
        Log::Warning("Preference store: flush postponed, another reader is using " + FilePath() + ".");
        return true;
    }
    Log::Error("Preference store: flush of " + FilePath() + " failed: " + sqlite3_errmsg(db) +
               ". Committed values are kept in the write-ahead log.");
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
}

void PrefStore::LimitPages(int pages) {
    if (!db) return;
    const std::string pragma = "PRAGMA max_page_count = " + std::to_string(pages < 1 ? 1 : pages);
    sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
}

bool PrefStore::BeginScope() {
    if (!db) return false;
    if (aborted) {
        ++depth;  // a scope inside a dropped transaction: it ends with its parent
        return true;
    }
    if (!Exec(SAVEPOINT)) return false;
    ++depth;
    return true;
}

void PrefStore::EndScope(bool commit) {
    if (!db || depth == 0) return;
    if (aborted) {
        if (--depth == 0) aborted = false;
        return;
    }
    if (!commit) Exec(ROLLBACK_TO);
    // RELEASE pops the scope; at the outermost one it commits.
    if (!Exec(RELEASE)) {
        Log::Error("Preference store: a transaction could not be committed; its writes are rolled back.");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        depth = 0;
        return;
    }
    --depth;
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

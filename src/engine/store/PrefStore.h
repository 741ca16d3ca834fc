#pragma once
// Key-value preference store on SQLite: 32-bit integers and texts under text keys, in
// one table prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT) of
// <dir>/prefs.db, so tools can read it.
//
// Durability: the file runs in WAL mode and every set is its own committed transaction,
// so a process killed at any moment keeps every completed write. Flush() checkpoints the
// WAL into the database with a full sync (the power-loss barrier). A Transaction groups
// writes that must land together or not at all. Between flushes a worker thread with its
// own connection folds the WAL back once it has grown, so no write waits for a disk sync.
// A write refused because the disk is full folds the WAL back at once and is tried again.
//
// One process per directory: prefs.lock is held with flock while the store is open.
// A prefs.db that is not a readable database is moved aside as prefs.db.corrupt-<time>
// (never deleted) and a fresh store starts. A prefs.db-wal that does not continue this
// prefs.db (see StoreFileCheck) is moved aside as prefs.db-wal.foreign-<time> before
// SQLite could replay it; the store's own data opens. A store that is readable but
// cannot be used (read-only, a table of another shape, writes that do not land, a full
// disk) is refused and left as it is. A default-constructed store lives in memory.
//
// A write the disk refuses once the store is open (full disk, I/O error) is kept in memory:
// reads see it, later writes join it, and all of it is written in one transaction as soon
// as the disk answers again (at the next write, RetryHeld or Flush). The first refusal of
// such an outage is logged and counted in Outages(), so the game can tell the player once.
// A scope with a refused write keeps all of its writes in memory together.
//
// Keys are outside input: they only ever reach SQLite as bound parameters.
// Hot path (GetInt/SetInt): prepared statements, keys bound without copying, no allocation.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/store/StoreWatcher.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class StoreOpenStatus : uint8_t {
    Opened,         // the existing or a new store
    Recovered,      // the old file was unreadable, moved aside; a fresh store is open
    LogMovedAside,  // a write-ahead log of another file was moved aside; the store's own data is open
    Locked,         // another process holds the directory
    Failed,         // could not open, create or write the store; nothing was changed
};

// "opened", "recovered", "log-moved-aside", "locked", "failed".
const char* StoreOpenStatusName(StoreOpenStatus status);

struct StoreOpenResult {
    StoreOpenStatus status = StoreOpenStatus::Failed;
    std::string message;     // what happened and what to do, for the user; empty on a plain open
    std::string movedAside;  // path of the moved file when Recovered or LogMovedAside

    bool IsOpen() const {
        return status == StoreOpenStatus::Opened || status == StoreOpenStatus::Recovered ||
               status == StoreOpenStatus::LogMovedAside;
    }
};

struct PrefEntry {
    std::string key;
    bool hasInt = false;
    int64_t intValue = 0;
    bool hasText = false;
    std::string textValue;
};

class PrefStore final : public Subsystem {
public:
    static constexpr uint32_t STEPS = 0;
    static constexpr const char* FILE_NAME = "prefs.db";
    static constexpr const char* LOCK_NAME = "prefs.lock";

    PrefStore();  // in memory
    ~PrefStore() override;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Replaces whatever is open. On Locked or Failed the store is left closed.
    StoreOpenResult OpenDirectory(const std::string& directory);
    // The answer of the last OpenDirectory (Opened without a message for a memory store).
    const StoreOpenResult& LastOpen() const { return lastOpen; }
    bool OpenMemory();
    // Flushes and closes; reads answer defaults and writes are refused until reopened.
    void Close();

    bool IsOpen() const { return db != nullptr; }
    bool IsInMemory() const { return inMemory; }
    const std::string& Directory() const { return directory; }
    std::string FilePath() const;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // Each write is committed before it returns (unless a Transaction is open). False when it is
    // not on disk: refused (a closed store, logged) or kept in memory until the disk answers.
    bool SetInt(std::string_view key, int32_t value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Checkpoint with a full sync.
    bool Flush();

    // Changes whenever what a read answers may have changed: each write or delete tried, each
    // scope ended, each open and close, and a read that failed. Unique across every store of
    // the process, so a value read with one revision may be kept until it changes, without
    // asking SQLite again in every frame.
    uint64_t Revision() const { return revision; }

    // The row of `key`; false when there is none.
    bool Read(std::string_view key, PrefEntry& out) const;
    // Every row, ordered by key; for tools and tests.
    void ReadAll(std::vector<PrefEntry>& out) const;

    // Writes inside land together or not at all. Scopes nest; an inner scope that rolls
    // back undoes only its own writes. Commits when it ends unless Rollback() was called
    // or one of its writes failed.
    class Transaction {
    public:
        explicit Transaction(PrefStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        void Rollback();
        bool IsActive() const { return active; }

    private:
        PrefStore* store;
        uint32_t failuresAtStart = 0;
        bool active = false;
    };

    uint32_t TransactionDepth() const { return depth; }
    // Caps the database at `pages` pages: later writes fail as on a full disk (for tests).
    void LimitPages(int pages);

    // The SQLite VFS of the files opened from now on (empty: the platform's own).
    void UseVfs(std::string name) { vfsName = std::move(name); }
    // Told of every commit of writes (nullptr: nobody); must outlive the store's use of it.
    void SetWatcher(StoreWatcher* w) { watcher = w; }

    // Values written while the disk refused them, not yet on disk.
    bool IsHolding() const { return !held.empty() || heldClearsAll; }
    size_t HeldCount() const { return held.size(); }
    // Times the disk began to refuse (a write kept in memory, a flush that failed).
    uint32_t Outages() const { return outages; }
    // Called as each outage begins, after it is counted (empty: nobody).
    void SetOutageListener(std::function<void()> listener) { onOutage = std::move(listener); }
    // Writes what is kept in memory; true when nothing is left in memory.
    bool RetryHeld();
    // The answer of PRAGMA integrity_check ("ok" for a sound file); "closed" without a store.
    std::string IntegrityCheck() const;

private:
    enum class OpenFailure : uint8_t { None, Unreadable, DiskFull, Unusable };

    enum Stmt : uint8_t {
        GET,
        HAS,
        SET_INT,
        SET_TEXT,
        DELETE_KEY,
        DELETE_ALL,
        SAVEPOINT,
        RELEASE,
        ROLLBACK_TO,
        LIST,
        STMT_COUNT
    };

    StoreOpenResult OpenIn(const std::string& directory);
    bool OpenFile(const std::string& path, std::string& reason, OpenFailure& failure);
    bool CheckSchema(std::string& reason, bool& exists);
    bool Prepare(std::string& reason);
    bool ProbeWrite(std::string& reason);
    int WriteMark();
    int FoldLog();
    int StepWithRoom(sqlite3_stmt* s);
    void Changed() const;
    void AfterOutermostScope();
    static int Committed(void* self, sqlite3* db, const char* name, int pages);
    void CloseDatabase();
    void ReleaseLock();
    struct Held {
        StoreWrite::Kind kind = StoreWrite::Kind::Int;
        int32_t intValue = 0;
        std::string text;
    };
    struct ScopeWrite {
        StoreWrite::Kind kind = StoreWrite::Kind::Int;
        std::string key;
        int32_t intValue = 0;
        std::string text;
    };

    bool Write(const StoreWrite& w, const char* what);
    void EndInMemory();
    static StoreWrite AsWrite(const ScopeWrite& e);
    int StepWrite(const StoreWrite& w);
    bool Overlay(std::string_view key, StoreWrite& out) const;
    void Hold(const StoreWrite& w);
    void Record(const StoreWrite& w);
    void KeepScopeInMemory(int code, const char* what, std::string_view key);
    void Refused(int code, const char* what, std::string_view key);
    void OutageBegan();
    void TellLanding(const StoreWrite* writes, size_t count);
    void TellLanded(bool onDisk);
    bool Exec(Stmt s);
    bool BeginScope();
    void EndScope(bool commit);
    void WriteFailed(int code, const char* what, std::string_view key);
    void StartCheckpointer(const std::string& path);

    class Checkpointer;
    std::unique_ptr<Checkpointer> checkpointer;

    sqlite3* db = nullptr;
    sqlite3_stmt* stmts[STMT_COUNT] = {};
    bool inMemory = false;
    std::string directory;
    int lockFd = -1;
    uint32_t depth = 0;
    uint32_t failures = 0;  // refused writes, for the open transaction scopes
    // The open scopes run in memory (the disk refused one of their writes, or values were
    // held when they began): SQLite has none of their writes; `scopeWrites` has all of them.
    bool aborted = false;
    bool fullInScope = false;  // a write of the open scopes found the disk full
    bool warnedFull = false;
    // Page 1 of the file: the store's id and the count of logs it started (see StoreFileCheck).
    uint32_t storeId = 0;
    uint32_t generation = 0;
    bool markPending = false;  // a log was started afresh and does not carry page 1 yet
    int logPages = 0;          // length of the log after the last commit
    StoreOpenResult lastOpen;

    std::string vfsName;
    StoreWatcher* watcher = nullptr;
    // Kept in memory while the disk refuses: by key, over the database; heldClearsAll says a
    // DeleteAll comes first.
    std::map<std::string, Held, std::less<>> held;
    bool heldClearsAll = false;
    // The writes of the open scopes in order (entries past scopeWriteCount are spare, kept for
    // their capacity) and where each open scope's own writes begin.
    std::vector<ScopeWrite> scopeWrites;
    size_t scopeWriteCount = 0;
    std::vector<size_t> scopeMarks;
    bool outage = false;
    uint32_t outages = 0;
    std::function<void()> onOutage;
    uint32_t refusedInOutage = 0;
    std::vector<StoreWrite> landing;  // scratch of TellLanding for scopes and held values
    mutable uint64_t revision = 0;
};

}  // namespace engine

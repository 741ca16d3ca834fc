/*
 * Appends event rows through one SQLite connection and an insert statement that stays prepared as
 * long as the connection is open. The constructor starts in memory; OpenDirectory replaces that
 * connection with a file, or goes back to memory when the file cannot be used. Append and the
 * member reads work on whichever connection is open, while ReadFile opens a read-only one of its
 * own and leaves the store alone.
 */
#include "engine/store/EventStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/store/StoreFileMove.h"

namespace engine {
namespace {

// IF NOT EXISTS accepts a table of another shape, so that mismatch only shows when INSERT is
// prepared. With WAL and synchronous=NORMAL a commit does not wait for a disk sync: a power cut
// may lose the newest rows but leaves the database consistent.
constexpr const char* SCHEMA =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY AUTOINCREMENT, run_id TEXT NOT NULL, "
    "time TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, parameters TEXT NOT NULL)";
constexpr const char* INSERT = "INSERT INTO events(run_id, time, kind, name, parameters) VALUES(?1, ?2, ?3, ?4, ?5)";
// The inner query picks the newest rows and the outer one restores their order: from seq 1 to 5
// with a limit of 2 it takes 5 and 4 and returns 4, 5.
constexpr const char* SELECT_LAST =
    "SELECT seq, run_id, time, kind, name, parameters FROM "
    "(SELECT * FROM events ORDER BY seq DESC LIMIT ?1) ORDER BY seq";

std::string NowUtc() {
    // Read once, since two readings could fall on either side of a second and pair the wrong
    // milliseconds with it.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buf[40];
    const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    // Written over the terminator that strftime left at buf[n]; padding keeps the width fixed, so
    // 7 ms becomes ".007Z" and times sort as text.
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(ms));
    return buf;
}

// Wall time, process and a random draw: two boots never share an id, even in one second.
std::string NewRunId() {
    std::random_device device;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%llx-%x-%08x",
                  static_cast<unsigned long long>(
                      std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count()),
                  static_cast<unsigned>(::getpid()), static_cast<unsigned>(device()));
    return buf;
}

void BindText(sqlite3_stmt* s, int i, std::string_view text) {
    // The length is passed because a string_view need not end in a null. SQLITE_TRANSIENT makes
    // SQLite copy the text, so it only has to live through this call.
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string Column(sqlite3_stmt* s, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    // The byte count is asked for after the text, so it is the length of that UTF-8 form, and
    // embedded nulls survive. A NULL column becomes an empty string.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

void ReadRows(sqlite3* db, size_t count, std::vector<EventRow>& out) {
    out.clear();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, SELECT_LAST, -1, &s, nullptr) != SQLITE_OK) return;
    // SQLite takes a negative LIMIT as no limit, which is how a count of 0 returns every row.
    sqlite3_bind_int64(s, 1, count == 0 ? -1 : static_cast<sqlite3_int64>(count));
    while (sqlite3_step(s) == SQLITE_ROW) {
        EventRow row;
        row.seq = sqlite3_column_int64(s, 0);
        row.runId = Column(s, 1);
        row.time = Column(s, 2);
        row.kind = Column(s, 3);
        row.name = Column(s, 4);
        row.parameters = Column(s, 5);
        out.push_back(std::move(row));
    }
    sqlite3_finalize(s);
}

}  // namespace

EventStore::EventStore() : runId(NewRunId()) {
    std::string error;
    if (!OpenFile(":memory:", error)) Log::Error("EventStore: no log in memory either: " + error);
    // OpenFile stored ":memory:" here, but IsInMemory goes by an empty path.
    path.clear();
}

EventStore::~EventStore() { CloseDatabase(); }

void EventStore::CloseDatabase() {
    // The statement goes before the connection it belongs to. Both SQLite calls accept null, and
    // the pointers are reset, so this can run after a partial open or twice in a row.
    sqlite3_finalize(insert);
    insert = nullptr;
    sqlite3_close_v2(db);
    db = nullptr;
}

// Closes the current connection before trying the new one, so after a failure there is none at all
// and the caller has to open another. The path is set only on success.
bool EventStore::OpenFile(const std::string& file, std::string& error) {
    CloseDatabase();
    unusable = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db, SCHEMA, nullptr, nullptr, &message);
        if (rc == SQLITE_OK && sqlite3_prepare_v2(db, INSERT, -1, &insert, nullptr) == SQLITE_OK) {
            path = file;
            return true;
        }
        // Not a database, or a table of another shape; a refused write is no reason to move it.
        unusable = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_OK;
        // Copied before CloseDatabase, because the connection owns the sqlite3_errmsg text. When
        // the schema ran but the insert did not prepare, message is null and the connection holds
        // the reason.
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
    } else {
        error = db ? sqlite3_errmsg(db) : "out of memory";
    }
    // A failed sqlite3_open_v2 usually still hands back a connection, which has to be closed too.
    CloseDatabase();
    return false;
}

bool EventStore::OpenDirectory(const std::string& directory, std::string& error) {
    const std::string file = directory + "/" + FILE_NAME;
    std::string reason;
    if (OpenFile(file, reason)) return true;
    // Unreadable or of another shape: keep it aside and start afresh.
    std::string movedTo, moveError;
    // The order matters: only a regular file found unusable is moved, and the second open, which
    // creates the fresh log, runs only once the old file is out of the way. A locked or read-only
    // file therefore stays where it is.
    if (unusable && Paths::IsFile(file) && StoreFileMove::Aside(file, movedTo, moveError) && OpenFile(file, error)) {
        error = "'" + file + "' could not be used (" + reason + "); it was moved to '" + movedTo + "'";
        Log::Warning("EventStore: " + error);
        return true;
    }
    error = "'" + file + "' could not be opened (" + reason + (moveError.empty() ? "" : "; " + moveError) +
            "); events are kept in memory for this run";
    Log::Error("EventStore: " + error);
    std::string ignored;
    OpenFile(":memory:", ignored);
    path.clear();
    return false;
}

bool EventStore::Append(std::string_view kind, std::string_view name, std::string_view parameters) {
    if (!insert) return false;
    const std::string time = NowUtc();
    BindText(insert, 1, runId);
    BindText(insert, 2, time);
    BindText(insert, 3, kind);
    BindText(insert, 4, name);
    BindText(insert, 5, parameters);
    const int rc = sqlite3_step(insert);
    // A stepped statement must be reset before it can be bound again, also after a failure.
    // Clearing the bindings then releases the copied texts.
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    if (rc == SQLITE_DONE) return true;
    Log::Error("EventStore: '" + std::string(name) + "' was not written: " + sqlite3_errstr(rc));
    return false;
}

void EventStore::ReadLast(size_t count, std::vector<EventRow>& out) const {
    if (db) ReadRows(db, count, out);
    else out.clear();
}

int64_t EventStore::RowCount() const {
    sqlite3_stmt* s = nullptr;
    int64_t n = 0;
    if (db && sqlite3_prepare_v2(db, "SELECT count(*) FROM events", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    // Finalizing null does nothing, so this also covers a missing connection or a failed prepare,
    // where the result stays 0.
    sqlite3_finalize(s);
    return n;
}

bool EventStore::ReadFile(const std::string& file, size_t count, std::vector<EventRow>& out, std::string& error) {
    out.clear();
    if (!Paths::IsFile(file)) {
        error = "no event log at '" + file + "'";
        return false;
    }
    sqlite3* reader = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* probe = nullptr;
        // ReadRows reports no errors, so the query is prepared here first: that tells a file of
        // another shape from a log that is merely empty.
        ok = sqlite3_prepare_v2(reader, SELECT_LAST, -1, &probe, nullptr) == SQLITE_OK;
        sqlite3_finalize(probe);
        if (ok) ReadRows(reader, count, out);
        else error = "'" + file + "' is not an event log: " + sqlite3_errmsg(reader);
    } else {
        error = "cannot read '" + file + "': " + (reader ? sqlite3_errmsg(reader) : "out of memory");
    }
    sqlite3_close_v2(reader);
    return ok;
}

}  // namespace engine

#pragma once
// An append-only log of named records on SQLite: one table
// events(seq INTEGER PRIMARY KEY, run_id TEXT, time TEXT, kind TEXT, name TEXT, parameters TEXT)
// of <dir>/events.db, beside the preference store, so tools can read it. Every row carries the
// run id of the boot that wrote it and its UTC wall-clock time; `parameters` is whatever text
// the caller gives (the game writes a JSON object).
// A default-constructed log lives in memory. An events.db that is not a readable database of
// this shape is moved aside as events.db.corrupt-<time> (never deleted) and a fresh log starts;
// when no file can be used the log stays in memory, so nothing is refused to the writer.
// Not a hot path: a row is one committed insert.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct EventRow {
    int64_t seq = 0;
    std::string runId;
    std::string time;  // "2026-12-23T22:40:01.123Z"
    std::string kind;
    std::string name;
    std::string parameters;
};

class EventStore final : public Subsystem {
public:
    static constexpr uint32_t STEPS = 0;
    static constexpr const char* FILE_NAME = "events.db";

    EventStore();  // in memory
    ~EventStore() override;
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // <directory>/events.db; false with the reason in `error` when the log stayed in memory
    // (`error` also names a file moved aside on success).
    bool OpenDirectory(const std::string& directory, std::string& error);
    bool IsInMemory() const { return path.empty(); }
    const std::string& FilePath() const { return path; }
    // A fresh id per boot: rows of one run share it.
    const std::string& RunId() const { return runId; }

    bool Append(std::string_view kind, std::string_view name, std::string_view parameters);
    // The last `count` rows (all when 0), oldest first.
    void ReadLast(size_t count, std::vector<EventRow>& out) const;
    int64_t RowCount() const;

    // The last `count` rows of a file written by another run, without creating or changing it.
    static bool ReadFile(const std::string& file, size_t count, std::vector<EventRow>& out, std::string& error);

private:
    bool OpenFile(const std::string& file, std::string& error);
    void CloseDatabase();

    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    std::string path;
    std::string runId;
    bool unusable = false;  // the last OpenFile found a file that is no log of this shape
};

}  // namespace engine

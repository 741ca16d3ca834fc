#pragma once
// Reads the header of a store's database file and walks its write-ahead log without
// SQLite, so that the store can tell, before SQLite replays a log, whether that log
// continues this very file or was left there by another one.
//
// SQLite itself never checks where a log came from: any log with valid checksums is
// replayed over the file. The store makes its logs traceable through page 1, which
// holds the database header: application_id carries a random id given to the store
// when it is created, and user_version a count the store raises each time it starts a
// log afresh (at open, after a flush, after SQLite restarts the log). A log belongs to
// the file when its last page 1 carries the file's id and its counts run on from the
// file's own count.
#include <cstdint>
#include <string>

namespace engine {

struct DatabaseHeader {
    uint64_t fileSize = 0;
    bool isDatabase = false;  // starts with a database header
    uint32_t pageSize = 0;
    uint32_t storeId = 0;     // application_id; 0 before the store gave itself one
    uint32_t generation = 0;  // user_version
};

struct LogSummary {
    uint64_t fileSize = 0;
    bool validHeader = false;
    uint32_t pageSize = 0;
    uint32_t committedFrames = 0;  // frames SQLite would replay
    // Of the committed frames that hold page 1:
    uint32_t pageOneFrames = 0;
    uint32_t lastStoreId = 0;
    uint32_t minGeneration = 0;
    uint32_t maxGeneration = 0;

    bool WouldReplay() const { return validHeader && committedFrames > 0; }
};

class StoreFileCheck {
public:
    // False (with `error`) only when the file exists and cannot be read.
    static bool ReadDatabaseHeader(const std::string& path, DatabaseHeader& out, std::string& error);
    // Validates frames the way SQLite's recovery does: salts, running checksums, commit frames.
    static bool ReadLog(const std::string& path, LogSummary& out, std::string& error);
    // Empty when the log may be replayed over the file, else why it must not be.
    static std::string WhyForeign(const DatabaseHeader& database, const LogSummary& log);
};

}  // namespace engine

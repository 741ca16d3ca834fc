/*
 * Decides from raw bytes whether a write-ahead log belongs to the database file beside it.
 * ReadDatabaseHeader takes page size, store id and count from the first 100 bytes; ReadLog
 * verifies the log's checksum chain and gathers what its committed frames say about page 1;
 * WhyForeign compares the two results and touches no file. Both readers reset their output first
 * and return true for a missing, empty or unrecognised file, so a caller must look at isDatabase
 * or validHeader and not only at the return value.
 */
#include "engine/store/StoreFileCheck.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr char DATABASE_MAGIC[] = "SQLite format 3";  // with its terminating zero: 16 bytes
constexpr size_t DATABASE_HEADER_SIZE = 100;
constexpr uint32_t LOG_MAGIC = 0x377f0682;  // | 1 when the checksums run on big-endian words
constexpr uint32_t LOG_VERSION = 3007000;
constexpr size_t LOG_HEADER_SIZE = 32;
// Within a frame header: page number at 0, commit mark at 4, salts at 8, checksum at 16.
constexpr size_t FRAME_HEADER_SIZE = 24;
// Offsets in page 1 (the database header).
constexpr size_t PAGE_SIZE_AT = 16;
constexpr size_t GENERATION_AT = 60;  // user_version
constexpr size_t STORE_ID_AT = 68;    // application_id

uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t LittleEndian32(const unsigned char* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

// size & (size - 1) is zero only for powers of two: 4096 & 4095 is 0, but 4100 & 4099 is 4096. The
// upper bound also limits the frame buffer ReadLog allocates.
bool IsPageSize(uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// SQLite's log checksum: two running sums over pairs of 32-bit words.
void Checksum(bool bigEndian, const unsigned char* data, size_t size, uint32_t sum[2]) {
    // The callers pass 24, 8 or a page size, all multiples of 8, so no tail is dropped. sum[1]
    // takes in the sum[0] just updated, so the two additions cannot be swapped.
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const uint32_t a = bigEndian ? BigEndian32(data + i) : LittleEndian32(data + i);
        const uint32_t b = bigEndian ? BigEndian32(data + i + 4) : LittleEndian32(data + i + 4);
        sum[0] += a + sum[1];
        sum[1] += b + sum[0];
    }
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Success with a null file means there is nothing to read: the path is missing or the file is
// empty.
bool Open(const std::string& path, File& file, uint64_t& size, std::string& error) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    size = static_cast<uint64_t>(st.st_size);
    if (size == 0) return true;
    file.reset(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool StoreFileCheck::ReadDatabaseHeader(const std::string& path, DatabaseHeader& out, std::string& error) {
    out = DatabaseHeader{};
    File file;
    if (!Open(path, file, out.fileSize, error)) return false;
    if (!file) return true;
    unsigned char header[DATABASE_HEADER_SIZE];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return true;
    if (std::memcmp(header, DATABASE_MAGIC, sizeof DATABASE_MAGIC) != 0) return true;
    const uint32_t pageSize = (uint32_t{header[PAGE_SIZE_AT]} << 8) | header[PAGE_SIZE_AT + 1];
    // The field has 16 bits and cannot hold 65536, which SQLite stores as 1. Bytes 0x10 0x00 give
    // 4096.
    out.pageSize = pageSize == 1 ? 65536 : pageSize;
    out.isDatabase = IsPageSize(out.pageSize);
    out.generation = BigEndian32(header + GENERATION_AT);
    out.storeId = BigEndian32(header + STORE_ID_AT);
    return true;
}

bool StoreFileCheck::ReadLog(const std::string& path, LogSummary& out, std::string& error) {
    out = LogSummary{};
    File file;
    if (!Open(path, file, out.fileSize, error)) return false;
    if (!file) return true;
    unsigned char header[LOG_HEADER_SIZE];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return true;
    const uint32_t magic = BigEndian32(header);
    // The lowest bit only tells the word order of the checksums, so it is masked off before
    // comparing.
    if ((magic & ~1u) != LOG_MAGIC || BigEndian32(header + 4) != LOG_VERSION) return true;
    const bool bigEndian = (magic & 1u) != 0;
    uint32_t sum[2] = {0, 0};
    // The sums are not reset after this: every frame's checksum continues from the one before it,
    // the first from the header's. One damaged frame therefore invalidates all that follow.
    Checksum(bigEndian, header, 24, sum);
    if (sum[0] != BigEndian32(header + 24) || sum[1] != BigEndian32(header + 28)) return true;
    out.pageSize = BigEndian32(header + 8);
    if (!IsPageSize(out.pageSize)) return true;
    out.validHeader = true;

    // Frames count up to the last commit frame before the first one that fails its checks,
    // as in SQLite's recovery; page 1 frames after that commit are not replayed either.
    std::vector<unsigned char> frame(FRAME_HEADER_SIZE + out.pageSize);
    uint32_t frames = 0;
    uint32_t pageOne = 0, lastId = 0, minGeneration = 0, maxGeneration = 0;
    while (std::fread(frame.data(), 1, frame.size(), file.get()) == frame.size()) {
        const unsigned char* f = frame.data();
        // Salts that differ from the header's mark a frame left over from an earlier use of the
        // log file.
        if (BigEndian32(f) == 0 || std::memcmp(f + 8, header + 16, 8) != 0) break;
        // Only the first 8 bytes of the frame header and the page itself are summed; the salts and
        // the stored checksum are not.
        Checksum(bigEndian, f, 8, sum);
        Checksum(bigEndian, f + FRAME_HEADER_SIZE, out.pageSize, sum);
        if (sum[0] != BigEndian32(f + 16) || sum[1] != BigEndian32(f + 20)) break;
        ++frames;
        if (BigEndian32(f) == 1) {
            const unsigned char* page = f + FRAME_HEADER_SIZE;
            const uint32_t generation = BigEndian32(page + GENERATION_AT);
            // The first page 1 sets both bounds, since the initial 0 would otherwise win every
            // minimum.
            minGeneration = pageOne == 0 || generation < minGeneration ? generation : minGeneration;
            maxGeneration = pageOne == 0 || generation > maxGeneration ? generation : maxGeneration;
            lastId = BigEndian32(page + STORE_ID_AT);
            ++pageOne;
        }
        if (BigEndian32(f + 4) != 0) {  // a commit frame
            // Totals are published only at a commit: with three valid frames and a commit on the
            // second, committedFrames stays 2 and a page 1 in the third leaves no trace.
            out.committedFrames = frames;
            out.pageOneFrames = pageOne;
            out.lastStoreId = lastId;
            out.minGeneration = minGeneration;
            out.maxGeneration = maxGeneration;
        }
    }
    // A short read ends the loop at the end of the file as well as on a failure; only ferror tells
    // them apart.
    if (std::ferror(file.get())) {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string StoreFileCheck::WhyForeign(const DatabaseHeader& database, const LogSummary& log) {
    if (!log.WouldReplay()) return {};
    // SQLite writes the header of a new file before its first log: a log without one is an orphan.
    if (database.fileSize == 0) return "there is no database file for it";
    if (!database.isDatabase) return {};  // the file itself is unreadable and is dealt with as such
    if (log.pageSize != database.pageSize)
        return "it holds pages of " + std::to_string(log.pageSize) + " bytes, the database pages of " +
               std::to_string(database.pageSize);
    if (log.pageOneFrames == 0) return {};  // nothing to compare: replayed as SQLite would
    // A database with id 0 has not been given one yet, so there is no id to hold against the log.
    if (database.storeId != 0 && log.lastStoreId != database.storeId)
        return "it was written by another store (id " + std::to_string(log.lastStoreId) + ", this database is id " +
               std::to_string(database.storeId) + ")";
    // The file holds the count the log started from, or one the log has already been folded back up to.
    const int64_t count = database.generation;
    // For a log counting 6 to 7, a database at 5, 6 or 7 fits. At 4 a log is missing between them,
    // and at 8 the file is already past this one. The 64-bit arithmetic keeps count + 1 from
    // wrapping to 0.
    if (count + 1 < int64_t{log.minGeneration} || count > int64_t{log.maxGeneration})
        return "it continues log " + std::to_string(log.minGeneration) + " to " + std::to_string(log.maxGeneration) +
               " of this store, the database is at log " + std::to_string(database.generation) +
               " (an older or newer copy of the file)";
    return {};
}

}  // namespace engine

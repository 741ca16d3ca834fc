/*
 * Renames store files within their own directory, under a name made of the old path, a tag and the
 * UTC time. Aside builds on ToFreeName and carries the SQLite companions along.
 */
#include "engine/store/StoreFileMove.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/base/Paths.h"

namespace engine {
namespace {

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

}  // namespace

bool StoreFileMove::ToFreeName(const std::string& path, const char* tag, std::string& movedTo, std::string& error) {
    const std::string base = path + tag + Timestamp();
    std::string target = base;
    // Two moves within the same second would get the same name, so the second becomes <base>-2,
    // the next <base>-3.
    for (int n = 2; Paths::IsFile(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        error = "cannot move '" + path + "' aside: " + std::strerror(errno);
        return false;
    }
    movedTo = target;
    return true;
}

bool StoreFileMove::Aside(const std::string& path, std::string& movedTo, std::string& error) {
    if (!ToFreeName(path, ".corrupt-", movedTo, error)) return false;
    // The companions take the moved file's new name, number included, so that SQLite still pairs
    // them with it and a fresh database at the old path does not meet the old log.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = path + suffix;
        if (Paths::IsFile(companion)) std::rename(companion.c_str(), (movedTo + suffix).c_str());
    }
    return true;
}

}  // namespace engine

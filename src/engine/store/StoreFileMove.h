#pragma once
// Moving a store file out of the way instead of deleting it: a file that cannot be read is
// kept for whoever wants to look at it, and a fresh one starts in its place.
#include <string>

namespace engine {

class StoreFileMove {
public:
    // Moves <path> to a free name <path><tag><utc time>[-n].
    static bool ToFreeName(const std::string& path, const char* tag, std::string& movedTo, std::string& error);
    // Moves <path> (and its -wal/-shm companions) to <path>.corrupt-<time>[-n].
    static bool Aside(const std::string& path, std::string& movedTo, std::string& error);
};

}  // namespace engine

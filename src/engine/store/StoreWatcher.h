#pragma once
// What a watcher of the preference store hears: before each commit that carries writes,
// the writes it carries (in order); after it, whether they are on disk. A process killed
// between the two may or may not have them, never part of them.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

struct StoreWrite {
    enum class Kind : uint8_t { Int, Text, Delete, DeleteAll };
    Kind kind = Kind::Int;
    std::string_view key;  // empty for DeleteAll
    int32_t intValue = 0;
    std::string_view text;
};

class StoreWatcher {
public:
    virtual ~StoreWatcher() = default;
    virtual void Landing(const StoreWrite* writes, size_t count) = 0;
    virtual void Landed(bool onDisk) = 0;
};

}  // namespace engine

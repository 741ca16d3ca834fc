#pragma once
// The event-bus log of the console: `events` answers the ids raised since the last call, in
// order, with their data; `events clear` forgets them. It watches the bus through its tap, so
// it sees every notification whatever listens, across scene reloads.
#include <cstdint>
#include <deque>
#include <string>

#include "console/Console.h"
#include "foundation/EventID.h"

namespace holdout {

class EventLog {
public:
    static constexpr size_t CAPACITY = 512;  // the oldest go first beyond this

    struct Entry {
        EventID id;
        bool hasNumber = false;
        int64_t number = 0;
        bool hasObject = false;
        uint64_t frame = 0;
    };

    // Installs the bus tap (once per process; a later call replaces the log the tap feeds).
    void Attach();
    void Detach();
    const std::deque<Entry>& Entries() const { return entries; }
    size_t Dropped() const { return dropped; }
    void Clear();
    // Raised ids counted since the last Clear.
    int64_t Count(EventID id) const { return counts[static_cast<size_t>(id)]; }

private:
    std::deque<Entry> entries;
    size_t dropped = 0;
    int64_t counts[EVENT_ID_COUNT] = {};
};

void RegisterEventCommands(Console& console, EventLog& log);

}  // namespace holdout

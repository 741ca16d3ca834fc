#pragma once
// Runs every routine of the engine. Entries keep their start order; finished ones are
// compacted after each pass, so stepping an idle set allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle Start(ObjectId host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(ObjectId host);
    bool IsRunning(const RoutineHandle& handle) const;
    size_t RunningCount() const;
    void Clear();

    // Frame hooks.
    void Step();
    void StepEndOfFrame();

    // Used by the awaiters of Routine.
    uint32_t StartChild(uint32_t parentEntry, Routine child, bool& finished);

private:
    struct Entry {
        Routine::Handle handle;
        ObjectId host;
        uint32_t id = 0;
        uint32_t parent = 0;  // entry waiting for this one
        uint32_t child = 0;   // entry this one waits for
        bool executing = false;
        bool stopRequested = false;
        bool done = false;
    };

    Entry* Find(uint32_t id);
    const Entry* Find(uint32_t id) const;
    bool Ready(const Routine::promise_type& p, bool endOfFrame) const;
    void Resume(uint32_t id);
    void Finish(Entry& e);
    void Kill(Entry& e);
    void Compact();

    std::vector<Entry> entries;
    uint32_t nextId = 1;
    int depth = 0;
    bool dirty = false;
};

}  // namespace engine

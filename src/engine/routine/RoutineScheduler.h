#pragma once
// Runs every routine of the engine. Entries keep their start order; finished ones are
// compacted after each pass, so stepping an idle set allocates nothing. A routine is hosted
// by a component and ends when its host stops running (disabled, deactivated, destroyed).
#include <cstdint>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

class RoutineScheduler final : public Subsystem, public ComponentStopListener {
public:
    static constexpr uint32_t STEPS = StepBit(FrameStep::Routines) | StepBit(FrameStep::EndOfFrameRoutines);

    RoutineScheduler();
    ~RoutineScheduler() override;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(ObjectId host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(ObjectId host);
    bool IsRunning(const RoutineHandle& handle) const;
    size_t RunningCount() const;
    void Clear();

    // Frame hooks.
    void Step();
    void StepEndOfFrame();
    void OnFrameStep(FrameStep step) override;
    void OnShutdown() override { Clear(); }
    void OnComponentStopped(ObjectId component) override { StopAll(component); }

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

// Routines of a component (refused, with a warning, while it is not running).
RoutineHandle StartRoutine(Component& host, Routine routine);
void StopRoutine(const RoutineHandle& handle);
void StopAllRoutines(Component& host);

}  // namespace engine

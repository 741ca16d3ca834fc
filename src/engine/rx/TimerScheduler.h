#pragma once
// One-shot and interval timers on game or real time, fired on the main thread in the
// Routines phase. Like routine waits, a timer never fires in the frame it was set.
// A timer given an owner object stops by itself once that object is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"

namespace engine {

class TimerScheduler final : public Subsystem {
public:
    static constexpr uint32_t STEPS = StepBit(FrameStep::Timers);

    // period <= 0: fires once.
    uint32_t Schedule(float delay, float period, bool realTime, std::function<void()> callback, ObjectId owner = {});
    void Cancel(uint32_t id);
    bool IsScheduled(uint32_t id) const;
    size_t Count() const;
    void Step();
    void Clear();
    void OnFrameStep(FrameStep) override { Step(); }
    void OnShutdown() override { Clear(); }

private:
    struct Timer {
        uint32_t id;
        double due;
        float period;
        bool realTime;
        bool alive;
        uint64_t frame;
        ObjectId owner;
        std::shared_ptr<std::function<void()>> callback;

        bool Live() const { return alive && (!owner.IsValid() || Object::Resolve(owner) != nullptr); }
    };
    std::vector<Timer> timers;
    uint32_t nextId = 1;
    bool dirty = false;
};

}  // namespace engine

/*
 * Keeps timers in one list that Step walks, running those that are due on their own clock.
 * Cancelled, finished and ownerless timers are only marked dead at first and erased after the
 * walk, so the indexes in Step hold while callbacks schedule or cancel.
 */
#include "engine/rx/TimerScheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

uint32_t TimerScheduler::Schedule(float delay, float period, bool realTime, std::function<void()> callback,
                                  ObjectId owner) {
    const Clock& clock = Engine::Current().GetClock();
    const double now = realTime ? clock.UnscaledTime() : clock.Time();
    const uint32_t id = nextId++;
    // A negative delay counts as 0. The frame number is stored so that even a zero delay waits for
    // a later frame.
    timers.push_back({id, now + std::max(0.0f, delay), period, realTime, true, clock.FrameCount(), owner,
                      std::make_shared<std::function<void()>>(std::move(callback))});
    return id;
}

void TimerScheduler::Cancel(uint32_t id) {
    for (Timer& t : timers) {
        if (t.id == id && t.alive) {
            t.alive = false;
            dirty = true;
        }
    }
}

bool TimerScheduler::IsScheduled(uint32_t id) const {
    return std::any_of(timers.begin(), timers.end(), [id](const Timer& t) { return t.id == id && t.Live(); });
}

size_t TimerScheduler::Count() const {
    return static_cast<size_t>(std::count_if(timers.begin(), timers.end(), [](const Timer& t) { return t.Live(); }));
}

void TimerScheduler::Step() {
    const Clock& clock = Engine::Current().GetClock();
    // Timers added by callbacks land beyond this count and are first looked at in the next Step.
    const size_t count = timers.size();
    for (size_t i = 0; i < count; ++i) {
        if (!timers[i].alive) continue;
        if (!timers[i].Live()) {
            timers[i].alive = false;  // its owner is gone
            dirty = true;
            continue;
        }
        if (clock.FrameCount() <= timers[i].frame) continue;
        const double now = timers[i].realTime ? clock.UnscaledTime() : clock.Time();
        if (now < timers[i].due) continue;
        if (timers[i].period > 0.0f) {
            // With due 10 and period 2, firing at 10.5 gives 12; firing at 15 gives 12, already
            // past, so 17.
            timers[i].due += timers[i].period;
            if (timers[i].due <= now) timers[i].due = now + timers[i].period;  // no bursts after a stall
        } else {
            // Marked before the callback runs, so IsScheduled is already false inside it.
            timers[i].alive = false;
            dirty = true;
        }
        // The callback may schedule timers and grow the vector: hold it by a shared handle.
        auto callback = timers[i].callback;
        (*callback)();
    }
    if (dirty) {
        std::erase_if(timers, [](const Timer& t) { return !t.alive; });
        dirty = false;
    }
}

void TimerScheduler::Clear() { timers.clear(); }

}  // namespace engine

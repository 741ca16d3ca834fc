/*
 * Offers timer streams on top of the current engine's TimerScheduler. Building a stream schedules
 * nothing: each subscription schedules a timer of its own, and disposing it cancels that timer by
 * id. The subscriber's owner id goes along with the timer.
 */
#include "engine/rx/Rx.h"

#include "engine/core/Engine.h"
#include "engine/rx/TimerScheduler.h"

namespace engine::rx {

namespace detail {
uint32_t ScheduleTimer(float delay, float period, bool realTime, std::function<void()> callback, ObjectId owner) {
    return Engine::Current().GetSubsystem<TimerScheduler>().Schedule(delay, period, realTime, std::move(callback),
                                                                     owner);
}
void CancelTimer(uint32_t id) {
    // A subscription may be disposed after the engine is gone; there is then no scheduler to ask.
    if (Engine::HasCurrent()) Engine::Current().GetSubsystem<TimerScheduler>().Cancel(id);
}
}  // namespace detail

Observable<int64_t> Timer(float seconds, bool realTime) {
    return Observable<int64_t>([seconds, realTime](std::shared_ptr<Observer<int64_t>> observer) {
        const uint32_t id = detail::ScheduleTimer(
            seconds, 0.0f, realTime,
            [observer] {
                observer->Next(0);
                observer->Completed();
            },
            observer->owner);
        return Subscription([id] { detail::CancelTimer(id); });
    });
}

Observable<int64_t> Timer(float delay, float period, bool realTime) {
    return Observable<int64_t>([delay, period, realTime](std::shared_ptr<Observer<int64_t>> observer) {
        // Made per subscription, so each subscriber counts from 0; shared, so copies of the
        // callback go on with one count.
        auto count = std::make_shared<int64_t>(0);
        const uint32_t id = detail::ScheduleTimer(
            delay, period, realTime, [observer, count] { observer->Next((*count)++); }, observer->owner);
        return Subscription([id] { detail::CancelTimer(id); });
    });
}

// The first value waits a full period: a period of 2 is due at 2, 4, 6 seconds.
Observable<int64_t> Interval(float period, bool realTime) { return Timer(period, period, realTime); }

}  // namespace engine::rx

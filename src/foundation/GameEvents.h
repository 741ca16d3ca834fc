#pragma once
// The typed way to the event bus: each id names its payload type once, so a raiser and a
// listener cannot disagree about it. Raise<EventID::GoldChange>(total); a parameter-form
// listener reads it back with Payload<EventID::GoldChange>(data).
#include <any>
#include <cstdint>
#include <type_traits>

#include "foundation/Observer.h"

class Zombie;

template <EventID id>
struct EventPayload {
    using Type = void;  // raised without data
};
template <>
struct EventPayload<EventID::ZombieDead> {
    using Type = Zombie*;  // the zombie that died
};
template <>
struct EventPayload<EventID::GoldChange> {
    using Type = int32_t;  // the new gold total
};
template <>
struct EventPayload<EventID::DiamondChange> {
    using Type = int32_t;  // the new diamond total
};

template <EventID id>
void Raise() {
    static_assert(std::is_void_v<typename EventPayload<id>::Type>, "this event carries data: pass it");
    Observer::Instance().Notify(id);
}

template <EventID id>
void Raise(typename EventPayload<id>::Type value) {
    static_assert(!std::is_void_v<typename EventPayload<id>::Type>, "this event carries no data");
    Observer::Instance().Notify(id, value);
}

// The payload of a parameter-form delivery, or a value-initialised one when the data is
// absent or of another type (a raiser that bypassed Raise).
template <EventID id>
typename EventPayload<id>::Type Payload(EventData data) {
    using T = typename EventPayload<id>::Type;
    if (data.empty()) return T{};
    if (const T* v = std::any_cast<T>(&data[0])) return *v;
    return T{};
}

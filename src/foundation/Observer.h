#pragma once
// The process-wide event bus. Listeners register bound methods per EventID; a second
// add of an equal callback (same target and method) does nothing, and removal works
// with a freshly made callback. Notify calls every parameter-form listener, then every
// parameterless one, each form in registration order. Emptied by RemoveAllObserver
// right before the gameplay scene reloads.
// Listeners may add or remove callbacks (or empty the bus) while a delivery runs: a
// removed callback is marked dead in place and dropped once the outermost delivery ends,
// so no listener is skipped and none is destroyed while it runs; callbacks added
// meanwhile are first called by the next delivery.
// Listeners bound to engine objects need not remove themselves: once the object is gone
// its callbacks are skipped, and dropped by the next delivery of their id or the next add.
#include <any>
#include <array>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Delegate.h"
#include "foundation/EventID.h"
#include "foundation/PlainSingleton.h"

using EventData = std::span<const std::any>;
using CallbackObserverParam = engine::Delegate<void(EventData)>;
using CallbackObserverVoid = engine::Delegate<void()>;

class Observer : public Plain::Singleton<Observer> {
public:
    void AddObserver(EventID topicName, CallbackObserverVoid callback);
    void AddObserver(EventID topicName, CallbackObserverParam callback);
    void RemoveObserver(EventID topicName, const CallbackObserverVoid& callback);
    void RemoveObserver(EventID topicName, const CallbackObserverParam& callback);

    void Notify(EventID topicName);
    template <typename... Args>
    void Notify(EventID topicName, Args&&... data) {
        if constexpr (sizeof...(Args) == 0) {
            Notify(topicName);
        } else {
            const std::array<std::any, sizeof...(Args)> values{std::any(std::forward<Args>(data))...};
            Deliver(topicName, EventData(values.data(), values.size()));
        }
    }

    void RemoveAllObserver();

    // Sees every notification before its listeners do (the console's event log). Not
    // emptied by RemoveAllObserver: it belongs to the process, not to a scene.
    using Tap = std::function<void(EventID, EventData)>;
    void SetTap(Tap value) { tap = std::move(value); }

    template <typename C>
    struct Entry {
        C callback;
        bool alive;
    };
    template <typename C>
    using List = std::vector<Entry<C>>;

    // The id's callback list of that form, created empty when the id has none.
    List<CallbackObserverParam>& CreateListObserverForTopicParam(EventID topicName);
    List<CallbackObserverVoid>& CreateListObserverForTopicVoid(EventID topicName);

    // Live callbacks of the id in that form.
    size_t CountParam(EventID topicName) const;
    size_t CountVoid(EventID topicName) const;

    // Shared by every data-less notification.
    static const std::array<std::any, 0> EMPTY_DATA;

private:
    void Deliver(EventID topicName, EventData data);
    template <typename C>
    void AddOnce(List<C>& list, C callback);
    template <typename C>
    void Remove(List<C>& list, const C& callback);
    void Compact();

    std::unordered_map<EventID, List<CallbackObserverParam>> callbackPara;
    std::unordered_map<EventID, List<CallbackObserverVoid>> callbackVoid;
    Tap tap;
    int delivering = 0;
    bool dirty = false;
};

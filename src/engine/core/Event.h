#pragma once
// Multicast event for component fields (onDeath, onClick, ...). Listeners bound by a
// scene or prefab builder are persistent; listeners added at run time can be removed
// one by one or all at once. Invocation calls persistent listeners first, in order.
// Listeners added during an invocation are not called by it; removed ones are skipped.
// A listener bound to an engine object that is gone is skipped and dropped (at the next
// invocation or add), so the object need not remove it.
#include <cstddef>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {

template <typename... Args>
class Event {
public:
    using Listener = Delegate<void(Args...)>;

    void AddListener(Listener listener) { Add(runtime, std::move(listener)); }
    void AddPersistentListener(Listener listener) { Add(persistent, std::move(listener)); }

    // Removes the first equal run-time listener.
    void RemoveListener(const Listener& listener) {
        for (size_t i = 0; i < runtime.size(); ++i) {
            if (runtime[i].alive && runtime[i].listener == listener) {
                Drop(runtime, i);
                return;
            }
        }
    }

    // Removes every run-time listener; persistent ones stay.
    void RemoveAllListeners() {
        if (depth == 0) {
            runtime.clear();
            return;
        }
        for (auto& e : runtime) e.alive = false;
        dirty = true;
    }

    void Invoke(Args... args) {
        ++depth;
        const size_t persistentCount = persistent.size();
        for (size_t i = 0; i < persistentCount && i < persistent.size(); ++i)
            if (persistent[i].alive && !persistent[i].listener.InvokeIfAlive(args...)) MarkDead(persistent[i]);
        const size_t runtimeCount = runtime.size();
        for (size_t i = 0; i < runtimeCount && i < runtime.size(); ++i)
            if (runtime[i].alive && !runtime[i].listener.InvokeIfAlive(args...)) MarkDead(runtime[i]);
        if (--depth == 0 && dirty) Compact();
    }

    size_t RuntimeListenerCount() const { return CountAlive(runtime); }
    size_t PersistentListenerCount() const { return CountAlive(persistent); }

private:
    struct Entry {
        Listener listener;
        bool alive;
    };

    void Add(std::vector<Entry>& list, Listener listener) {
        if (listener.Expired()) return;
        if (depth == 0) {
            std::erase_if(list, [](const Entry& e) { return e.listener.Expired(); });
        } else {
            for (auto& e : list)
                if (e.alive && e.listener.Expired()) MarkDead(e);
        }
        list.push_back({std::move(listener), true});
    }
    void MarkDead(Entry& e) {
        e.alive = false;
        dirty = true;
    }
    void Drop(std::vector<Entry>& list, size_t i) {
        if (depth == 0) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            list[i].alive = false;
            dirty = true;
        }
    }
    void Compact() {
        std::erase_if(runtime, [](const Entry& e) { return !e.alive; });
        std::erase_if(persistent, [](const Entry& e) { return !e.alive; });
        dirty = false;
    }
    static size_t CountAlive(const std::vector<Entry>& list) {
        size_t n = 0;
        for (const auto& e : list) n += e.alive && !e.listener.Expired() ? 1 : 0;
        return n;
    }

    std::vector<Entry> persistent;
    std::vector<Entry> runtime;
    int depth = 0;
    bool dirty = false;
};

}  // namespace engine

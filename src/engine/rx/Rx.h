#pragma once
// The few reactive pieces the game needs: subjects, observables with Where,
// DistinctUntilChanged, Timeout, Take and Select, timers on game or real time, streams
// made from add/remove handler pairs, and disposable subscriptions.
// Everything is delivered on the main thread.
// A subscriber given as a Delegate bound to an engine object lives with that object: once
// it is gone nothing reaches it, subjects drop it and its timers stop, without a Dispose.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine::rx {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> onDispose)
        : state(std::make_shared<State>(State{std::move(onDispose), false})) {}

    void Dispose() {
        if (!state || state->disposed) return;
        state->disposed = true;
        auto f = std::move(state->onDispose);
        if (f) f();
    }
    bool IsDisposed() const { return !state || state->disposed; }

private:
    struct State {
        std::function<void()> onDispose;
        bool disposed;
    };
    std::shared_ptr<State> state;
};

class CompositeSubscription {
public:
    void Add(Subscription s) { items.push_back(std::move(s)); }
    void Dispose() {
        auto all = std::move(items);
        for (auto& s : all) s.Dispose();
    }
    size_t Count() const { return items.size(); }

private:
    std::vector<Subscription> items;
};

template <typename T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void(const std::string&)> onError;
    std::function<void()> onCompleted;
    bool stopped = false;
    ObjectId owner;  // the subscriber's object, when it is one; operators pass it upstream

    bool Expired() const { return owner.IsValid() && Object::Resolve(owner) == nullptr; }
    void Next(const T& v) {
        if (!stopped && onNext && !Expired()) onNext(v);
    }
    void Error(const std::string& e) {
        if (stopped) return;
        stopped = true;
        if (onError && !Expired()) onError(e);
    }
    void Completed() {
        if (stopped) return;
        stopped = true;
        if (onCompleted && !Expired()) onCompleted();
    }
};

template <typename T>
class Observable {
public:
    using ObserverPtr = std::shared_ptr<Observer<T>>;
    using SubscribeFn = std::function<Subscription(ObserverPtr)>;

    Observable() = default;
    explicit Observable(SubscribeFn fn) : subscribe(std::move(fn)) {}

    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(const std::string&)> onError = {},
                           std::function<void()> onCompleted = {}) const {
        auto observer = std::make_shared<Observer<T>>();
        observer->onNext = std::move(onNext);
        observer->onError = std::move(onError);
        observer->onCompleted = std::move(onCompleted);
        return SubscribeObserver(observer);
    }
    // A delegate subscriber: one bound to an engine object lives with it.
    template <typename D>
    requires std::same_as<D, Delegate<void(const T&)>> Subscription
    Subscribe(D onNext, std::function<void(const std::string&)> onError = {}, std::function<void()> onCompleted = {})
    const {
        auto observer = std::make_shared<Observer<T>>();
        observer->owner = onNext.Owner();
        observer->onNext = std::move(onNext);
        observer->onError = std::move(onError);
        observer->onCompleted = std::move(onCompleted);
        return SubscribeObserver(observer);
    }
    Subscription SubscribeObserver(ObserverPtr observer) const {
        if (!subscribe) return Subscription();
        return subscribe(std::move(observer));
    }

    Observable Where(std::function<bool(const T&)> predicate) const {
        auto source = *this;
        return Observable([source, predicate](ObserverPtr down) {
            auto up = std::make_shared<Observer<T>>();
            up->owner = down->owner;
            up->onNext = [down, predicate](const T& v) {
                if (predicate(v)) down->Next(v);
            };
            up->onError = [down](const std::string& e) { down->Error(e); };
            up->onCompleted = [down] { down->Completed(); };
            return source.SubscribeObserver(up);
        });
    }

    Observable DistinctUntilChanged() const {
        auto source = *this;
        return Observable([source](ObserverPtr down) {
            auto last = std::make_shared<std::optional<T>>();
            auto up = std::make_shared<Observer<T>>();
            up->owner = down->owner;
            up->onNext = [down, last](const T& v) {
                if (*last && **last == v) return;
                *last = v;
                down->Next(v);
            };
            up->onError = [down](const std::string& e) { down->Error(e); };
            up->onCompleted = [down] { down->Completed(); };
            return source.SubscribeObserver(up);
        });
    }

    Observable Take(int count) const {
        auto source = *this;
        return Observable([source, count](ObserverPtr down) {
            if (count <= 0) {
                down->Completed();
                return Subscription();
            }
            struct State {
                int left = 0;
                bool disposed = false;
                Subscription inner;
            };
            auto st = std::make_shared<State>();
            st->left = count;
            auto up = std::make_shared<Observer<T>>();
            up->owner = down->owner;
            up->onNext = [down, st](const T& v) {
                if (st->left <= 0 || st->disposed) return;
                // Locals: the downstream may dispose everything, this closure included.
                auto keep = st;
                auto target = down;
                --keep->left;
                target->Next(v);
                if (keep->left == 0 && !keep->disposed) {
                    target->Completed();
                    keep->inner.Dispose();
                }
            };
            up->onError = [down](const std::string& e) { down->Error(e); };
            up->onCompleted = [down] { down->Completed(); };
            st->inner = source.SubscribeObserver(up);
            if (st->left == 0 || st->disposed) st->inner.Dispose();
            return Subscription([st] {
                st->disposed = true;
                st->inner.Dispose();
            });
        });
    }

    template <typename F>
    auto Select(F f) const -> Observable<std::decay_t<decltype(f(std::declval<const T&>()))>> {
        using U = std::decay_t<decltype(f(std::declval<const T&>()))>;
        auto source = *this;
        return Observable<U>([source, f](std::shared_ptr<Observer<U>> down) {
            auto up = std::make_shared<Observer<T>>();
            up->owner = down->owner;
            up->onNext = [down, f](const T& v) { down->Next(f(v)); };
            up->onError = [down](const std::string& e) { down->Error(e); };
            up->onCompleted = [down] { down->Completed(); };
            return source.SubscribeObserver(up);
        });
    }

    // Errors with "timeout" when no value arrives within `seconds` of the subscription
    // or of the previous value; the source is then disposed.
    Observable Timeout(float seconds, bool realTime = false) const;

private:
    SubscribeFn subscribe;
};

template <typename T>
class Subject {
public:
    Subject() : state(std::make_shared<State>()) {}

    // Re-entrant: an observer may dispose itself or others, subscribe, or emit again.
    // Disposed slots, and those of subscribers whose object is gone, are emptied at once and
    // dropped when the outermost emission ends.
    void OnNext(const T& value) {
        auto s = state;  // a listener may destroy this subject
        ++s->emitting;
        const size_t count = s->observers.size();
        for (size_t i = 0; i < count && i < s->observers.size(); ++i) {
            // Held here: disposing would otherwise destroy the observer that is running.
            auto observer = s->observers[i].second;
            if (!observer) continue;
            if (observer->Expired()) {
                s->observers[i].second.reset();
                s->dirty = true;
                continue;
            }
            observer->Next(value);
        }
        if (--s->emitting == 0 && s->dirty) Prune(*s);
    }
    void OnError(const std::string& error) {
        auto all = std::move(state->observers);
        for (auto& o : all)
            if (o.second) o.second->Error(error);
    }
    void OnCompleted() {
        auto all = std::move(state->observers);
        for (auto& o : all)
            if (o.second) o.second->Completed();
    }
    bool HasObservers() const {
        for (const auto& o : state->observers)
            if (o.second && !o.second->Expired()) return true;
        return false;
    }

    Observable<T> AsObservable() const {
        std::weak_ptr<State> weak = state;
        return Observable<T>([weak](std::shared_ptr<Observer<T>> observer) {
            auto s = weak.lock();
            if (!s) return Subscription();
            const uint64_t id = s->nextId++;
            if (s->emitting == 0) Prune(*s);  // subscribers whose object is gone go here too
            s->observers.emplace_back(id, observer);
            return Subscription([weak, id] {
                auto st = weak.lock();
                if (!st) return;
                for (auto& o : st->observers)
                    if (o.first == id) o.second.reset();
                st->dirty = true;
                if (st->emitting == 0) Prune(*st);
            });
        });
    }
    Subscription Subscribe(std::function<void(const T&)> onNext) const {
        return AsObservable().Subscribe(std::move(onNext));
    }
    template <typename D>
    requires std::same_as<D, Delegate<void(const T&)>> Subscription Subscribe(D onNext)
    const { return AsObservable().Subscribe(std::move(onNext)); }

private:
    struct State {
        std::vector<std::pair<uint64_t, std::shared_ptr<Observer<T>>>> observers;
        uint64_t nextId = 1;
        int emitting = 0;
        bool dirty = false;
    };
    static void Prune(State& s) {
        std::erase_if(s.observers, [](const auto& o) { return !o.second || o.second->Expired(); });
        s.dirty = false;
    }
    std::shared_ptr<State> state;
};

// Fires once after `seconds`, then completes.
Observable<int64_t> Timer(float seconds, bool realTime = false);
// Fires 0, 1, 2, ... every `period` seconds.
Observable<int64_t> Interval(float period, bool realTime = false);
// Fires once after `delay`, then every `period` seconds.
Observable<int64_t> Timer(float delay, float period, bool realTime = false);

// A stream from an add/remove handler pair: subscribing adds a handler, disposing removes it.
template <typename T>
Observable<T> FromEvent(std::function<void(const Delegate<void(const T&)>&)> addHandler,
                        std::function<void(const Delegate<void(const T&)>&)> removeHandler) {
    return Observable<T>([addHandler, removeHandler](std::shared_ptr<Observer<T>> observer) {
        // Tied to the subscriber's object, so the source drops it once that is gone.
        auto handler = Delegate<void(const T&)>::Owned(observer->owner, [observer](const T& v) { observer->Next(v); });
        addHandler(handler);
        return Subscription([removeHandler, handler] { removeHandler(handler); });
    });
}

// Implemented on the timer scheduler.
namespace detail {
// The timer stops by itself once `owner` (when valid) is gone.
uint32_t ScheduleTimer(float delay, float period, bool realTime, std::function<void()> callback, ObjectId owner);
void CancelTimer(uint32_t id);
}  // namespace detail

template <typename T>
Observable<T> Observable<T>::Timeout(float seconds, bool realTime) const {
    auto source = *this;
    return Observable([source, seconds, realTime](ObserverPtr down) {
        struct State {
            uint32_t timer = 0;
            Subscription inner;
            bool done = false;
        };
        auto st = std::make_shared<State>();
        std::weak_ptr<State> weak = st;
        auto arm = std::make_shared<std::function<void()>>();
        *arm = [weak, down, seconds, realTime] {
            auto s = weak.lock();
            if (!s) return;
            if (s->timer) detail::CancelTimer(s->timer);
            s->timer = detail::ScheduleTimer(
                seconds, 0.0f, realTime,
                [weak, down] {
                    auto s2 = weak.lock();
                    if (!s2 || s2->done) return;
                    s2->done = true;
                    s2->timer = 0;
                    s2->inner.Dispose();
                    down->Error("timeout");
                },
                down->owner);
        };
        auto up = std::make_shared<Observer<T>>();
        up->owner = down->owner;
        up->onNext = [down, arm, weak](const T& v) {
            auto s = weak.lock();
            if (!s || s->done) return;
            auto rearm = arm;  // the downstream may dispose everything, this closure included
            down->Next(v);
            if (!s->done && *rearm) (*rearm)();
        };
        up->onError = [down, weak](const std::string& e) {
            if (auto s = weak.lock()) {
                s->done = true;
                if (s->timer) detail::CancelTimer(s->timer);
            }
            down->Error(e);
        };
        up->onCompleted = [down, weak] {
            if (auto s = weak.lock()) {
                s->done = true;
                if (s->timer) detail::CancelTimer(s->timer);
            }
            down->Completed();
        };
        (*arm)();
        st->inner = source.SubscribeObserver(up);
        return Subscription([st, arm] {
            st->done = true;
            if (st->timer) detail::CancelTimer(st->timer);
            st->inner.Dispose();
            *arm = nullptr;
        });
    });
}

}  // namespace engine::rx

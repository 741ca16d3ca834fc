#pragma once
// Typed messages between services. Handlers are bound methods or callables; a handler
// removed while a message is being delivered is still called for that message and
// leaves the list once delivery ends. Reset during a delivery stops it: the remaining
// handlers are not called, and their places are dropped once delivery ends.
// A handler bound to an engine object that is gone is skipped, and dropped by the next
// delivery of its type or the next add: the object need not remove it.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Delegate.h"
#include "foundation/korvane/IService.h"

namespace Korvane {

class MessageRouter : public IMultiSceneSingleton {
public:
    template <typename T>
    using Handler = engine::Delegate<void(const T&)>;

    template <typename T>
    void AddHandler(Handler<T> handler) {
        if (handler.Expired()) return;
        auto& list = handlers[typeid(T)];
        DropExpired(list);
        list.push_back(std::make_shared<Typed<T>>(std::move(handler)));
    }
    template <typename T>
    void RemoveHandler(const Handler<T>& handler) {
        Typed<T> probe(handler);
        if (raising > 0) {
            pendingRemovals.push_back({typeid(T), std::make_shared<Typed<T>>(handler)});
            return;
        }
        RemoveNow(typeid(T), probe);
    }
    template <typename T>
    void RaiseMessage(const T& message) {
        auto it = handlers.find(typeid(message));
        if (it == handlers.end()) return;
        ++raising;
        auto& list = it->second;  // map nodes stay put; Reset empties places, not the map
        for (size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
            // Held here: a handler added meanwhile may move the list.
            std::shared_ptr<Base> handler = list[i];
            if (!handler) continue;
            if (!handler->Call(&message)) {
                list[i].reset();  // its object is gone: the place goes once delivery ends
                holes = true;
            }
        }
        if (--raising == 0) ApplyRemovals();
    }
    void Reset();
    size_t HandlerCount() const;

    void HandleNewSceneLoaded() override {}

private:
    struct Base {
        virtual ~Base() = default;
        // False (nothing called) when the handler's object is gone.
        virtual bool Call(const void* message) const = 0;
        virtual bool Expired() const = 0;
        virtual bool Equals(const Base& other) const = 0;
    };
    template <typename T>
    struct Typed final : Base {
        explicit Typed(Handler<T> h) : handler(std::move(h)) {}
        bool Call(const void* message) const override { return handler.InvokeIfAlive(*static_cast<const T*>(message)); }
        bool Expired() const override { return handler.Expired(); }
        bool Equals(const Base& other) const override {
            auto* o = dynamic_cast<const Typed*>(&other);
            return o && o->handler == handler;
        }
        Handler<T> handler;
    };
    struct Pending {
        std::type_index type;
        std::shared_ptr<Base> handler;
    };

    using List = std::vector<std::shared_ptr<Base>>;
    void DropExpired(List& list);
    void RemoveNow(std::type_index type, const Base& probe);
    void ApplyRemovals();

    std::unordered_map<std::type_index, List> handlers;
    std::vector<Pending> pendingRemovals;
    int raising = 0;
    bool holes = false;  // places emptied during a delivery (Reset, gone objects): drop them at its end
};

}  // namespace Korvane

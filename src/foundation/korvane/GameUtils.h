#pragma once
// Short ways to the router resolved from the service registry.
#include "engine/rx/Rx.h"
#include "foundation/korvane/MessageRouter.h"
#include "foundation/korvane/ServiceFactory.h"

namespace Korvane {

class GameUtils {
public:
    template <typename T>
    static void RaiseMessage(const T& message) {
        if (auto router = Router()) router->RaiseMessage(message);
    }
    template <typename T>
    static void AddHandler(MessageRouter::Handler<T> handler) {
        if (auto router = Router()) router->AddHandler<T>(std::move(handler));
    }
    template <typename T>
    static void RemoveHandler(const MessageRouter::Handler<T>& handler) {
        if (auto router = Router()) router->RemoveHandler<T>(handler);
    }
    // Subscribing adds a handler to the router; disposing the subscription removes it.
    template <typename T>
    static engine::rx::Observable<T> AsObservable() {
        return engine::rx::FromEvent<T>([](const MessageRouter::Handler<T>& h) { AddHandler<T>(h); },
                                        [](const MessageRouter::Handler<T>& h) { RemoveHandler<T>(h); });
    }

private:
    static std::shared_ptr<MessageRouter> Router() { return ServiceFactory::Instance().Resolve<MessageRouter>(); }
};

}  // namespace Korvane

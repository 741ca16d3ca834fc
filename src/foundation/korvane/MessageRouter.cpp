#include "foundation/korvane/MessageRouter.h"

namespace Korvane {

void MessageRouter::RemoveNow(std::type_index type, const Base& probe) {
    auto it = handlers.find(type);
    if (it == handlers.end()) return;
    auto& list = it->second;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->Equals(probe)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void MessageRouter::ApplyRemovals() {
    auto pending = std::move(pendingRemovals);
    pendingRemovals.clear();
    for (const Pending& p : pending) RemoveNow(p.type, *p.handler);
}

void MessageRouter::Reset() {
    handlers.clear();
    pendingRemovals.clear();
}

size_t MessageRouter::HandlerCount() const {
    size_t n = 0;
    for (const auto& [type, list] : handlers) n += list.size();
    return n;
}

}  // namespace Korvane

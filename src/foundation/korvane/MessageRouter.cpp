/*
 * Keeps handler lists stable while messages are being delivered. With raising at zero, lists are
 * edited in place; above zero, entries are only nulled and removals queued, so the indices used by
 * a running RaiseMessage stay right. The outermost delivery then calls ApplyRemovals, which closes
 * the gaps before it works off the queue.
 */
#include "foundation/korvane/MessageRouter.h"

namespace Korvane {

void MessageRouter::DropExpired(List& list) {
    if (raising == 0) {
        std::erase_if(list, [](const auto& h) { return !h || h->Expired(); });
        return;
    }
    for (auto& h : list) {
        if (h && h->Expired()) {
            h.reset();
            holes = true;
        }
    }
}

void MessageRouter::RemoveNow(std::type_index type, const Base& probe) {
    auto it = handlers.find(type);
    if (it == handlers.end()) return;
    auto& list = it->second;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->Equals(probe)) {
            // One match per call: a handler added twice needs two removals.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void MessageRouter::ApplyRemovals() {
    if (holes) {
        for (auto& [type, list] : handlers) std::erase(list, nullptr);
        holes = false;
    }
    auto pending = std::move(pendingRemovals);
    pendingRemovals.clear();
    for (const Pending& p : pending) RemoveNow(p.type, *p.handler);
}

void MessageRouter::Reset() {
    // Otherwise a removal queued before the reset could take out an equal handler added after it.
    pendingRemovals.clear();
    if (raising == 0) {
        handlers.clear();
        return;
    }
    for (auto& [type, list] : handlers)
        for (auto& handler : list) handler.reset();
    holes = true;
}

size_t MessageRouter::HandlerCount() const {
    size_t n = 0;
    for (const auto& [type, list] : handlers)
        for (const auto& handler : list) n += handler && !handler->Expired() ? 1 : 0;
    return n;
}

}  // namespace Korvane

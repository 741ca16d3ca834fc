/*
 * Forwards each static request to the matching callback in one process-wide set, which SetHandlers
 * replaces whole, so a callback left out becomes empty.
 */
#include "base/OfferRequests.h"

namespace {

OfferRequests::Handlers& Current() {
    static OfferRequests::Handlers handlers;
    return handlers;
}

void Call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

void OfferRequests::SetHandlers(Handlers handlers) { Current() = std::move(handlers); }
void OfferRequests::NotEnoughDiamond() { Call(Current().notEnoughDiamond); }
void OfferRequests::FloatingGold() { Call(Current().floatingGold); }
void OfferRequests::FloatingDiamond() { Call(Current().floatingDiamond); }

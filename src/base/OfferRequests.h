#pragma once
// The map's way to the reward offers, which are interface above it: the interface hands over
// its handlers when it is built (the HUD's UIAdsManager), and the map's stations and floating
// guns ask through here. Without handlers a request does nothing.
// No bus events. Clock: none.
#include <functional>

class OfferRequests {
public:
    struct Handlers {
        std::function<void()> notEnoughDiamond;
        std::function<void()> floatingGold;
        std::function<void()> floatingDiamond;
    };
    static void SetHandlers(Handlers handlers);
    static void ClearHandlers() { SetHandlers({}); }

    // A purchase lacked diamonds.
    static void NotEnoughDiamond();
    // The player stepped into an upgrade station's zone.
    static void FloatingGold();
    // The player reached a floating gun.
    static void FloatingDiamond();
};

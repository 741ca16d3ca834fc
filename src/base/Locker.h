#pragma once
// The wardrobe: a zone that opens the inventory on its skins tab when the player steps in
// (after the zone's own response: highlight and InUpgradeZone). The inventory is interface,
// above the map, so the interface hands the wardrobe its opening when it is built.
// The HUD hands it the inventory's OpenSkinTab.
// Bus: raises InUpgradeZone and OutUpgradeZone (the base's). Clock: none of its own.
#include <functional>

#include "base/InteractableInMap.h"

class Locker : public InteractableInMap {
public:
    // What opens the inventory on its skins tab; empty: the wardrobe only raises its zone events.
    static void SetOpenSkinTab(std::function<void()> open);
    static bool HasOpenSkinTab();

    void InInteractableZoneResponse() override;

    // Times this wardrobe asked for the inventory.
    int OpenCount() const { return openCount; }

private:
    int openCount = 0;
};

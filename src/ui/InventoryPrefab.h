#pragma once
// Builds the inventory panel under the HUD's canvas: full screen, drawn and hit over the
// whole HUD at `sortingOrder`, hidden until opened. Element names are stable for the console
// and the bot: "GunsTab", "SkinsTab", "Inventory/Panel/Close", "InventoryUnlockButton",
// "InventoryGoldenButton", "InventoryEquipButton", "SkinUnlockButton", "SkinEquipButton",
// the item buttons "PremiumGun<i>", "Gun<i>", "Skin<i>".
#include "engine/core/Transform.h"

class UIInventory;

class InventoryPrefab {
public:
    static constexpr const char* TITLE = "Inventory";
    static UIInventory* Build(engine::Transform& canvas, int sortingOrder);
};

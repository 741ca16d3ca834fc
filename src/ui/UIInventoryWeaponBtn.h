#pragma once
// One weapon of the inventory's rows: discovers the weapon when the current map reaches its
// world, then shows the layer of its stored state and the equip frame on the weapon in use.
// A tap on an undiscovered weapon is refused with the shake.
// Bus: none (stores the discovery through PlayerSave). Clock: the shake on real time.
#include "data/ItemData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "kit/StarDisplay.h"
#include "ui/UIInventoryItem.h"

class UIInventoryWeaponBtn : public UIInventoryItem<WeaponLocalData> {
public:
    engine::Ref<engine::GameObject> frameBG;
    engine::Ref<engine::GameObject> frameEquip;
    engine::Ref<engine::GameObject> undiscovered;
    engine::Ref<engine::GameObject> unlockable;
    engine::Ref<engine::GameObject> lockIcon;
    engine::Ref<engine::Image> unlockableIcon;
    engine::Ref<StarDisplay> starDisplay;  // not filled by the display
    engine::Ref<engine::Image> unlocked;
    engine::Ref<engine::Image> golden;

    using UIInventoryItem::Display;
    void Display(const WeaponLocalData& itemData, bool isPremium) override;
    void OnClick() override;

    // The stored state, discovered first when the current map has reached the weapon's world.
    static WeaponState DiscoveredState(const WeaponLocalData& weapon);
};

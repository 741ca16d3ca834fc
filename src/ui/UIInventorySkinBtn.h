#pragma once
// One skin of the inventory's skins row: discovers the skin when the current map reaches its
// world, then shows the layer of its stored state and the equip frame on the skin in use.
// A tap on an undiscovered skin is refused with the shake.
// Bus: none (stores the discovery through PlayerSave). Clock: the shake on real time.
#include "data/ItemData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/UIInventoryItem.h"

class UIInventorySkinBtn : public UIInventoryItem<SkinData> {
public:
    engine::Ref<engine::GameObject> frameBG;
    engine::Ref<engine::GameObject> frameEquip;
    engine::Ref<engine::GameObject> undiscovered;
    engine::Ref<engine::GameObject> unlockable;
    engine::Ref<engine::Image> unlockableIcon;
    engine::Ref<engine::Image> unlocked;

    using UIInventoryItem::Display;
    void Display(const SkinData& itemData) override;
    void OnClick() override;

    static SkinState DiscoveredState(const SkinData& skin);
};

#pragma once
// The skins tab: a row of skins (spare buttons hidden), the picture and the buttons of the
// skin on show. It opens on the skin in use; a tap on a discovered skin puts it on show.
// No bus events of its own. Clock: none.
#include <vector>

#include "data/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/UIInventorySkinBtn.h"
#include "ui/UIPreviewSkin.h"
#include "ui/UISkinEquip.h"

class UIInventorySkinTab : public engine::Component {
public:
    engine::Ref<UIPreviewSkin> uiPreviewSkin;
    engine::Ref<UISkinEquip> uiSkinEquip;
    std::vector<engine::Ref<UIInventorySkinBtn>> skinItem;
    const SkinData* curSkinData = nullptr;

    void Init();
    void Refresh();
    void GetLastItemClick(const SkinData& skin);
    // Shows the skin in use and refreshes the row (after an equip).
    void EquipSkin(const SkinData& skin);
    // The record of the stored skin in use (the first skin when the stored id is broken).
    static const SkinData* SkinIsUsing();

    void OnEnable() override;

private:
    void OnItemClick(size_t index);
    void OnEquipChange();
};

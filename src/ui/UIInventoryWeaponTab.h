#pragma once
// The guns tab: a row of premium and a row of normal weapons (spare buttons hidden, weapons
// past the last button not shown), the card, the picture and the buttons of the weapon on
// show. It opens on the weapon in use; a tap on a discovered weapon puts it on show.
// No bus events of its own. Clock: none.
#include <vector>

#include "data/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/UIInventoryWeaponBtn.h"
#include "ui/UIPreviewWeapon.h"
#include "ui/UIStats.h"
#include "ui/UIWeaponEquipShared.h"

class UIInventoryWeaponTab : public engine::Component {
public:
    engine::Ref<UIStats> uiStats;
    engine::Ref<UIPreviewWeapon> uiPreviewWeapon;
    engine::Ref<UIWeaponEquipShared> uiWeaponEquip;
    std::vector<engine::Ref<UIInventoryWeaponBtn>> weaponItemPremium;
    std::vector<engine::Ref<UIInventoryWeaponBtn>> weaponItemNormal;
    std::vector<const WeaponLocalData*> premiumWeapons;
    std::vector<const WeaponLocalData*> normalWeapons;
    const WeaponLocalData* curWeaponData = nullptr;

    void Init();
    void Refresh();
    void RefreshUI(const WeaponLocalData& weapon);
    void GetLastItemClick(const WeaponLocalData& weapon);
    // The record of the stored weapon in use (the first weapon when the stored id is broken).
    static const WeaponLocalData* WeaponIsUsing();

    void OnEnable() override;

private:
    void Wire(const std::vector<engine::Ref<UIInventoryWeaponBtn>>& row, bool premium);
    void OnItemClick(bool premium, size_t index);
    void OnEquipChange();
    void Show(const WeaponLocalData& weapon);
    void DisplayRow(const std::vector<engine::Ref<UIInventoryWeaponBtn>>& row,
                    const std::vector<const WeaponLocalData*>& weapons, bool premium);
};

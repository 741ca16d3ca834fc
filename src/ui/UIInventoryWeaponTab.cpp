/*
 * Splits the weapons into a premium and a normal list and ties each list to its own row of
 * buttons. Init must run first, since both the rows and the clicks read these lists. A click puts
 * a weapon on show through GetLastItemClick; an equip or golden signal goes through OnEquipChange,
 * which reads the weapon in use from the save and redraws the card, the picture and both rows.
 */
#include "ui/UIInventoryWeaponTab.h"

#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/GameObject.h"

const WeaponLocalData* UIInventoryWeaponTab::WeaponIsUsing() {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    if (!db || db->weaponList.empty()) return nullptr;
    const int id = PlayerSave::GetWeaponIsUsing();
    // The id is used as the index into weaponList, and the range is checked before the cast: with
    // 8 weapons, 7 is accepted, while -1 and 8 give weapon 0.
    const bool known = id >= 0 && static_cast<size_t>(id) < db->weaponList.size();
    return &db->weaponList[known ? static_cast<size_t>(id) : 0];
}

void UIInventoryWeaponTab::Init() {
    // The lists are filled only here and hold pointers to weapon records. Without a database they
    // stay empty, and DisplayRow then hides both rows.
    if (const GameDatabase* db = Tamsk::Utilities::GameDB()) {
        premiumWeapons = db->GetWeaponDataListWithFilter(true, false);
        normalWeapons = db->GetWeaponDataListWithFilter(false, true);
    }
    Wire(weaponItemPremium, true);
    Wire(weaponItemNormal, false);
    if (UIWeaponEquipShared* equip = uiWeaponEquip.Get()) {
        equip->equipGun.AddListener(engine::Event<>::Listener::Bind(this, &UIInventoryWeaponTab::OnEquipChange));
        equip->goldenGun.AddListener(engine::Event<>::Listener::Bind(this, &UIInventoryWeaponTab::OnEquipChange));
    }
}

void UIInventoryWeaponTab::Wire(const std::vector<engine::Ref<UIInventoryWeaponBtn>>& row, bool premium) {
    const engine::Ref<UIInventoryWeaponTab> self(this);
    for (size_t i = 0; i < row.size(); ++i) {
        UIInventoryWeaponBtn* item = row[i].Get();
        engine::Button* button = item ? item->btn.Get() : nullptr;
        if (!button) continue;
        // Captures the row and the position, not the weapon, so the record is looked up at the
        // time of the click.
        button->onClick.AddListener([self, premium, i] {
            if (UIInventoryWeaponTab* tab = self.Get()) tab->OnItemClick(premium, i);
        });
    }
}

void UIInventoryWeaponTab::OnItemClick(bool premium, size_t index) {
    // The index is a place in the filtered list, not a weapon id: the second premium button gives
    // premiumWeapons[1] whatever its id is.
    const std::vector<const WeaponLocalData*>& list = premium ? premiumWeapons : normalWeapons;
    if (index < list.size() && list[index]) GetLastItemClick(*list[index]);
}

void UIInventoryWeaponTab::OnEquipChange() {
    if (const WeaponLocalData* w = WeaponIsUsing()) RefreshUI(*w);
}

// Sets only the weapon on show; the rows are filled by Refresh, which UIInventory calls when it
// opens this tab.
void UIInventoryWeaponTab::OnEnable() {
    curWeaponData = WeaponIsUsing();
    if (!curWeaponData) return;
    Show(*curWeaponData);
    if (UIWeaponEquipShared* equip = uiWeaponEquip.Get())
        equip->Display(*curWeaponData, PlayerSave::GetWeaponState(*curWeaponData));
}

void UIInventoryWeaponTab::Show(const WeaponLocalData& weapon) {
    if (UIStats* stats = uiStats.Get()) stats->Display(weapon);
    if (UIPreviewWeapon* preview = uiPreviewWeapon.Get()) preview->DisplayGun(weapon);
}

void UIInventoryWeaponTab::DisplayRow(const std::vector<engine::Ref<UIInventoryWeaponBtn>>& row,
                                      const std::vector<const WeaponLocalData*>& weapons, bool premium) {
    for (size_t i = 0; i < row.size(); ++i) {
        UIInventoryWeaponBtn* item = row[i].Get();
        if (!item) continue;
        // A button past the end of its list, or one facing a null entry, is hidden without being
        // filled, so it keeps its old record until a later Display.
        const bool has = i < weapons.size() && weapons[i];
        if (has) item->Display(*weapons[i], premium);
        item->GetGameObject().SetActive(has);
    }
}

void UIInventoryWeaponTab::Refresh() {
    DisplayRow(weaponItemPremium, premiumWeapons, true);
    DisplayRow(weaponItemNormal, normalWeapons, false);
}

void UIInventoryWeaponTab::RefreshUI(const WeaponLocalData& weapon) {
    // The card and the picture come first, then the rows, whose Display calls move the equip frame
    // to the weapon now in use.
    Show(weapon);
    Refresh();
}

void UIInventoryWeaponTab::GetLastItemClick(const WeaponLocalData& weapon) {
    const WeaponState state = PlayerSave::GetWeaponState(weapon);
    if (state == WeaponState::Undiscovered) return;  // the button's own tap shakes
    // The pointer outlives this call, so the weapon must be a record that stays in place.
    curWeaponData = &weapon;
    Show(weapon);
    if (UIWeaponEquipShared* equip = uiWeaponEquip.Get()) equip->Display(weapon, state);
}

/*
 * Keeps the pages, the toggles and the stats card in step. Awake wires the controls once; after
 * that an opening through OnEnable and a toggle switch both end in Refresh, which alone switches
 * the pages and remembers the choice in lastTab. CloseBtn hands the stored weapon and skin to the
 * player before it hides the panel.
 */
#include "ui/UIInventory.h"

#include "combat/PlayerController.h"
#include "combat/PlayerSkin.h"
#include "combat/PlayerWeapon.h"
#include "combat/Weapon.h"
#include "data/Utilities.h"
#include "ui/Inventory.h"

void UIInventory::Awake() {
    if (UIInventoryWeaponTab* t = uiInventoryWeaponTab.Get()) t->Init();
    if (UIInventorySkinTab* t = uiInventorySkinTab.Get()) t->Init();
    const engine::Ref<UIInventory> self(this);
    for (size_t i = 0; i < tabToggles.size(); ++i) {
        engine::Toggle* toggle = tabToggles[i].Get();
        if (!toggle) continue;
        // The index is captured by value and the panel through a Ref, so a call that finds no
        // panel does nothing.
        toggle->onValueChanged.AddListener([self, i](bool status) {
            if (UIInventory* inventory = self.Get()) inventory->OnTabValueChange(static_cast<int>(i), status);
        });
    }
    if (engine::Button* b = closeBtn.Get()) b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UIInventory::CloseBtn));
}

void UIInventory::OnEnable() {
    Refresh(lastTab);
}

void UIInventory::OpenSkinTab() {
    // Set before the activation below, because OnEnable opens whatever lastTab holds.
    lastTab = static_cast<int>(Inventory::Skins);
    if (static_cast<size_t>(lastTab) < tabToggles.size())
        if (engine::Toggle* toggle = tabToggles[static_cast<size_t>(lastTab)].Get()) toggle->SetIsOn(true);
    GetGameObject().SetActive(true);
}

void UIInventory::OnTabValueChange(int tabID, bool status) {
    // A toggle going off is ignored; the one going on brings its page.
    if (status) Refresh(tabID);
}

void UIInventory::Refresh(int tabID) {
    // A tab with no page falls back to guns: with two pages, -1 and 2 both do.
    if (tabID < 0 || static_cast<size_t>(tabID) >= tab.size()) tabID = static_cast<int>(Inventory::Guns);
    for (size_t i = 0; i < tab.size(); ++i)
        if (engine::GameObject* page = tab[i].Get()) page->SetActive(static_cast<int>(i) == tabID);
    // Set without notifying, since a notification would come back through OnTabValueChange into
    // Refresh.
    if (static_cast<size_t>(tabID) < tabToggles.size())
        if (engine::Toggle* toggle = tabToggles[static_cast<size_t>(tabID)].Get()) toggle->SetIsOnWithoutNotify(true);
    UIInventoryWeaponTab* guns = uiInventoryWeaponTab.Get();
    if (UIStats* stats = guns ? guns->uiStats.Get() : nullptr)
        stats->GetGameObject().SetActive(tabID == static_cast<int>(Inventory::Guns));
    if (tabID == static_cast<int>(Inventory::Skins)) {
        if (UIInventorySkinTab* skins = uiInventorySkinTab.Get()) skins->Refresh();
    } else if (guns) {
        guns->Refresh();
    }
    lastTab = tabID;
}

void UIInventory::CloseBtn() {
    // A missing player, holder, weapon or skin skips only the equips that need it; the panel still
    // closes.
    if (const PlayerController* player = Tamsk::Utilities::Player()) {
        if (PlayerWeapon* holder = player->weaponController.Get())
            if (Weapon* weapon = holder->CurrentWeapon()) holder->EquipWeapon(*weapon);
        if (PlayerSkin* skin = player->skinController.Get()) skin->EquipSkin();
    }
    GetGameObject().SetActive(false);  // its BaseDialog resumes the game with the last panel closed
}

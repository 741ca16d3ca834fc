/*
 * Puts one skin at a time on show and keeps the row in step with the saved choice. Init wires the
 * clicks, Refresh fills the buttons, and OnEnable picks the skin in use. A click goes through
 * OnItemClick to GetLastItemClick, while the equip signal goes through OnEquipChange to EquipSkin,
 * which reads the choice back from the save.
 */
#include "ui/UIInventorySkinTab.h"

#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/GameObject.h"

const SkinData* UIInventorySkinTab::SkinIsUsing() {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    if (!db || db->skinDatas.empty()) return nullptr;
    const int id = PlayerSave::GetSkinIsUsing();
    // The id doubles as the index into skinDatas: with 5 skins, 0 to 4 are taken as they are,
    // while -1 and 5 give skin 0.
    const bool known = id >= 0 && static_cast<size_t>(id) < db->skinDatas.size();
    return &db->skinDatas[known ? static_cast<size_t>(id) : 0];
}

// Meant to run once, as UIInventory::Awake does; each call adds another set of listeners.
void UIInventorySkinTab::Init() {
    const engine::Ref<UIInventorySkinTab> self(this);
    for (size_t i = 0; i < skinItem.size(); ++i) {
        UIInventorySkinBtn* item = skinItem[i].Get();
        engine::Button* button = item ? item->btn.Get() : nullptr;
        if (!button) continue;
        button->onClick.AddListener([self, i] {
            if (UIInventorySkinTab* tab = self.Get()) tab->OnItemClick(i);
        });
    }
    if (UISkinEquip* equip = uiSkinEquip.Get())
        equip->equipSkin.AddListener(engine::Event<>::Listener::Bind(this, &UIInventorySkinTab::OnEquipChange));
}

void UIInventorySkinTab::OnItemClick(size_t index) {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    // Button i stands for record i, the same pairing Refresh uses to fill the row.
    if (db && index < db->skinDatas.size()) GetLastItemClick(db->skinDatas[index]);
}

void UIInventorySkinTab::OnEquipChange() {
    if (const SkinData* s = SkinIsUsing()) EquipSkin(*s);
}

void UIInventorySkinTab::OnEnable() {
    curSkinData = SkinIsUsing();
    if (!curSkinData) return;
    if (UIPreviewSkin* preview = uiPreviewSkin.Get()) preview->DisplaySkin(*curSkinData, PlayerSave::GetSkinState(*curSkinData));
    // The skin in use goes to the equip buttons as unlocked; only the preview reads its stored
    // state.
    if (UISkinEquip* equip = uiSkinEquip.Get()) equip->Display(*curSkinData, SkinState::Unlocked);
}

void UIInventorySkinTab::Refresh() {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    for (size_t i = 0; i < skinItem.size(); ++i) {
        UIInventorySkinBtn* item = skinItem[i].Get();
        if (!item) continue;
        // Without a database every button is hidden.
        const bool has = db && i < db->skinDatas.size();
        if (has) item->Display(db->skinDatas[i]);
        item->GetGameObject().SetActive(has);
    }
}

void UIInventorySkinTab::GetLastItemClick(const SkinData& skin) {
    const SkinState state = PlayerSave::GetSkinState(skin);
    if (state == SkinState::Undiscovered) return;  // the button's own tap shakes
    // Keeps a pointer, so the skin must be a lasting record of the database, not a temporary.
    curSkinData = &skin;
    if (UIPreviewSkin* preview = uiPreviewSkin.Get()) preview->DisplaySkin(skin, state);
    if (UISkinEquip* equip = uiSkinEquip.Get()) equip->Display(skin, state);
}

void UIInventorySkinTab::EquipSkin(const SkinData& skin) {
    curSkinData = &skin;
    if (UIPreviewSkin* preview = uiPreviewSkin.Get()) preview->DisplaySkin(skin, PlayerSave::GetSkinState(skin));
    // Moves the equip frame, which each button sets only in its Display.
    Refresh();
}

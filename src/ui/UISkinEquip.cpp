/*
 * Sells and equips the skin last passed to Display. Clicks go through that remembered record, the
 * store decides whether the action is still allowed, and a purchase ends in the same equip step as
 * a plain tap, which redraws the buttons and raises the event.
 */
#include "ui/UISkinEquip.h"

#include "data/PlayerSave.h"
#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "kit/UIUtilities.h"
#include "services/AnalyticsManager.h"
#include "ui/UIWeaponEquipShared.h"

void UISkinEquip::Awake() {
    if (engine::Button* b = unlockBtn.Get()) b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UISkinEquip::OnUnlock));
    if (engine::Button* b = equipBtn.Get()) b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UISkinEquip::OnEquip));
}

void UISkinEquip::OnUnlock() {
    if (thisSkinData) UnlockSkin(*thisSkinData);
}
void UISkinEquip::OnEquip() {
    if (thisSkinData) EquipSkin(*thisSkinData);
}

void UISkinEquip::Display(const SkinData& skin, SkinState state) {
    // Keeps a pointer, not a copy: the record must outlive its stay on show, because later clicks
    // read it. Until the first Display it is null and clicks do nothing.
    thisSkinData = &skin;
    if (engine::Button* b = unlockBtn.Get()) b->GetGameObject().SetActive(state == SkinState::Unlockable);
    if (engine::Button* b = equipBtn.Get()) b->GetGameObject().SetActive(state == SkinState::Unlocked);
    if (state == SkinState::Unlockable)
        if (engine::Text* t = unlockCost.Get()) t->SetText(std::to_string(skin.unlockDiamondCost));
    if (state == SkinState::Unlocked)
        UIWeaponEquipShared::ShowEquipButton(equipBtn.Get(), equipImage.Get(), equipText.Get(), sprite,
                                             PlayerSave::GetSkinIsUsing() == skin.id);
}

void UISkinEquip::UnlockSkin(const SkinData& skin) {
    engine::Button* button = unlockBtn.Get();
    // The state is read again from the store, so a second tap after a sale stops here before any
    // charge.
    if (!button || PlayerSave::GetSkinState(skin) != SkinState::Unlockable) return;
    const int cost = skin.unlockDiamondCost;
    if (!Tamsk::UIUtilities::InteractableBtnDiamondResponse(button->GetTransform(), cost)) {
        UIWeaponEquipShared::Play(AudioType::Click);
        return;
    }
    {
        // The price and what it buys land in one commit (see UIUtilities).
        engine::Prefs::Transaction purchase;
        PlayerSave::SetDiamond(PlayerSave::Diamond() - cost);
        // Has to precede EquipSkin, which returns without equipping unless the stored state is
        // already Unlocked.
        PlayerSave::SetSkinState(skin, SkinState::Unlocked);
        EquipSkin(skin);
    }
    // Logged after the transaction's scope has closed; a refused purchase returns earlier and is
    // not logged as a spend.
    AnalyticsManager::LogEventDiamondSpend(cost, POSITION_UNLOCK, skin.itemName);
}

void UISkinEquip::EquipSkin(const SkinData& skin) {
    if (PlayerSave::GetSkinState(skin) != SkinState::Unlocked) return;
    PlayerSave::SetSkinIsUsing(skin);
    // Drawn after the choice is stored, since Display compares the skin's id with the stored one
    // to show it as in use.
    Display(skin, SkinState::Unlocked);
    UIWeaponEquipShared::Play(AudioType::Equip);
    equipSkin.Invoke();
}

/*
 * Turns a skin record and its saved state into the layers of one button. Display runs the
 * discovery first, so the layers already show a skin that has just become unlockable.
 */
#include "ui/UIInventorySkinBtn.h"

#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "kit/UIUtilities.h"

SkinState UIInventorySkinBtn::DiscoveredState(const SkinData& skin) {
    SkinState state = PlayerSave::GetSkinState(skin);
    // A skin of world 2 stays undiscovered on map 1 and is stored as unlockable on map 2; later
    // calls then read the stored state and skip this step.
    if (state == SkinState::Undiscovered && Tamsk::Utilities::MapId() >= skin.isDiscoveredInWorld) {
        state = SkinState::Unlockable;
        PlayerSave::SetSkinState(skin, state);
    }
    return state;
}

void UIInventorySkinBtn::Display(const SkinData& itemData) {
    UIInventoryItem::Display(itemData);
    const SkinState state = DiscoveredState(itemData);
    if (engine::Image* i = unlockableIcon.Get()) i->SetSprite(itemData.icon);
    if (engine::Image* i = unlocked.Get()) i->SetSprite(itemData.icon);
    Show(undiscovered, state == SkinState::Undiscovered);
    Show(unlockable, state == SkinState::Unlockable);
    Show(unlocked, state == SkinState::Unlocked);
    Show(frameEquip, PlayerSave::GetSkinIsUsing() == itemData.id);
}

void UIInventorySkinBtn::OnClick() {
    // data is null until the first Display.
    if (!data || PlayerSave::GetSkinState(*data) != SkinState::Undiscovered) return;
    Tamsk::UIUtilities::NotInteractableResponse(GetTransform());
}

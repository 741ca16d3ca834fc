#include "ui/UIInventoryWeaponBtn.h"

#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/ui/RectTransform.h"
#include "kit/UIUtilities.h"

WeaponState UIInventoryWeaponBtn::DiscoveredState(const WeaponLocalData& weapon) {
    WeaponState state = PlayerSave::GetWeaponState(weapon);
    if (state == WeaponState::Undiscovered && Tamsk::Utilities::MapId() >= weapon.isDiscoveredInWorld) {
        state = WeaponState::Unlockable;
        PlayerSave::SetWeaponState(weapon, state);
    }
    return state;
}

void UIInventoryWeaponBtn::Display(const WeaponLocalData& itemData, bool isPremium) {
    UIInventoryItem::Display(itemData, isPremium);
    const WeaponState state = DiscoveredState(itemData);
    if (engine::Image* i = unlockableIcon.Get()) i->SetSprite(itemData.icon);
    if (engine::Image* i = unlocked.Get()) i->SetSprite(itemData.icon);
    if (engine::Image* i = golden.Get()) i->SetSprite(itemData.goldenIcon);
    if (isPremium && state == WeaponState::Unlockable) {
        // A premium weapon is shown in full colour before it is bought, without the lock.
        if (engine::Image* i = unlockableIcon.Get()) i->SetColor(engine::Color::White());
        Show(lockIcon, false);
    }
    // Every case sets every layer: a button that showed the undiscovered layer before its
    // weapon was discovered must not keep it under the unlockable one.
    Show(undiscovered, state == WeaponState::Undiscovered);
    Show(unlockable, state == WeaponState::Unlockable);
    Show(unlocked, state == WeaponState::Unlocked);
    Show(golden, state == WeaponState::Golden);
    Show(frameEquip, PlayerSave::GetWeaponIsUsing() == itemData.id);
}

void UIInventoryWeaponBtn::OnClick() {
    if (!data || PlayerSave::GetWeaponState(*data) != WeaponState::Undiscovered) return;
    Tamsk::UIUtilities::NotInteractableResponse(GetTransform());
}

#include "ui/UIWeaponEquipShared.h"

#include "base/OfferRequests.h"
#include "combat/AudioManager.h"

#include "data/PlayerSave.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"
#include "kit/UIUtilities.h"
#include "services/AnalyticsManager.h"

namespace {

void Show(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& ref, int value) {
    if (engine::Text* t = ref.Get()) t->SetText(std::to_string(value));
}

}  // namespace

void UIWeaponEquipShared::Awake() {
    if (engine::Button* b = unlockBtn.Get()) b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UIWeaponEquipShared::OnUnlock));
    if (engine::Button* b = goldenBtn.Get()) b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UIWeaponEquipShared::OnGolden));
    if (engine::Button* b = equipBtn.Get()) b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UIWeaponEquipShared::OnEquip));
}

void UIWeaponEquipShared::OnUnlock() {
    if (thisWeaponData) UnlockGun(*thisWeaponData);
}
void UIWeaponEquipShared::OnGolden() {
    if (thisWeaponData) GoldenGun(*thisWeaponData);
}
void UIWeaponEquipShared::OnEquip() {
    if (thisWeaponData) EquipGun(*thisWeaponData);
}

void UIWeaponEquipShared::Play(AudioType type) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(type);
}

void UIWeaponEquipShared::ShowEquipButton(engine::Button* button, engine::Image* image, engine::Text* text,
                                          const std::array<std::string, 2>& sprites, bool inUse) {
    if (text) text->SetText(inUse ? EQUIPPED_TEXT : EQUIP_TEXT);
    if (button) button->SetInteractable(!inUse);
    if (image) image->SetSprite(sprites[inUse ? 1 : 0]);
}

void UIWeaponEquipShared::Display(const WeaponLocalData& weapon, WeaponState state) {
    thisWeaponData = &weapon;
    Show(unlockBtn, state == WeaponState::Unlockable);
    Show(equipBtn, state == WeaponState::Unlocked || state == WeaponState::Golden);
    Show(goldenBtn, state == WeaponState::Unlocked);
    if (state == WeaponState::Unlockable) SetText(unlockCost, weapon.unlockDiamondCost);
    if (state == WeaponState::Unlocked) SetText(goldenCost, weapon.goldenDiamondCost);
    if (state == WeaponState::Unlocked || state == WeaponState::Golden)
        ShowEquipButton(equipBtn.Get(), equipImage.Get(), equipText.Get(), sprite,
                        PlayerSave::GetWeaponIsUsing() == weapon.id);
}

void UIWeaponEquipShared::UnlockGun(const WeaponLocalData& weapon) {
    // Sold once: a second tap finds the weapon unlocked already.
    engine::Button* button = unlockBtn.Get();
    if (!button || PlayerSave::GetWeaponState(weapon) != WeaponState::Unlockable) return;
    const int cost = weapon.unlockDiamondCost;
    if (!Tamsk::UIUtilities::InteractableBtnDiamondResponse(button->GetTransform(), cost)) {
        Play(AudioType::Click);
        OfferRequests::NotEnoughDiamond();
        return;
    }
    {
        // The price and what it buys land in one commit (see UIUtilities).
        engine::Prefs::Transaction purchase;
        PlayerSave::SetDiamond(PlayerSave::Diamond() - cost);
        PlayerSave::SetWeaponState(weapon, WeaponState::Unlocked);
        EquipGun(weapon);
    }
    AnalyticsManager::LogEventDiamondSpend(cost, POSITION_UNLOCK, weapon.itemName);
}

void UIWeaponEquipShared::GoldenGun(const WeaponLocalData& weapon) {
    engine::Button* button = goldenBtn.Get();
    if (!button || PlayerSave::GetWeaponState(weapon) != WeaponState::Unlocked) return;
    const int cost = weapon.goldenDiamondCost;
    if (!Tamsk::UIUtilities::InteractableBtnDiamondResponse(button->GetTransform(), cost)) {
        Play(AudioType::Click);
        OfferRequests::NotEnoughDiamond();
        return;
    }
    {
        // The price and what it buys land in one commit (see UIUtilities).
        engine::Prefs::Transaction purchase;
        PlayerSave::SetDiamond(PlayerSave::Diamond() - cost);
        PlayerSave::SetWeaponState(weapon, WeaponState::Golden);
        EquipGun(weapon);
    }
    goldenGun.Invoke();
    AnalyticsManager::LogEventDiamondSpend(cost, POSITION_GOLDEN, weapon.itemName);
}

void UIWeaponEquipShared::EquipGun(const WeaponLocalData& weapon) {
    const WeaponState state = PlayerSave::GetWeaponState(weapon);
    if (state != WeaponState::Unlocked && state != WeaponState::Golden) return;  // only what the player owns
    PlayerSave::SetWeaponIsUsing(weapon);
    Display(weapon, state);
    equipGun.Invoke();
    Play(AudioType::Equip);
}

/*
 * Sells, upgrades and equips the weapon last passed to Display. Both purchases share one routine
 * that checks the stored state, takes the price and moves the weapon to its next state, then
 * equips it; equipping redraws the buttons and raises the event. Analytics are sent after a sale
 * has gone through. The sound and equip-button helpers are static because the skin buttons use
 * them too.
 */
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

// The click handlers act on the remembered record; before the first Display it is null and a tap
// does nothing.
void UIWeaponEquipShared::OnUnlock() {
    if (thisWeaponData) UnlockGun(*thisWeaponData);
}
void UIWeaponEquipShared::OnGolden() {
    if (thisWeaponData) GoldenGun(*thisWeaponData);
}
void UIWeaponEquipShared::OnEquip() {
    if (thisWeaponData) EquipGun(*thisWeaponData);
}

// Stays silent when there is no audio manager.
void UIWeaponEquipShared::Play(AudioType type) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(type);
}

// Each part may be null and is then skipped. An item in use gets sprite 1 and a dead button, so it
// cannot be equipped a second time by tapping.
void UIWeaponEquipShared::ShowEquipButton(engine::Button* button, engine::Image* image, engine::Text* text,
                                          const std::array<std::string, 2>& sprites, bool inUse) {
    if (text) text->SetText(inUse ? EQUIPPED_TEXT : EQUIP_TEXT);
    if (button) button->SetInteractable(!inUse);
    if (image) image->SetSprite(sprites[inUse ? 1 : 0]);
}

void UIWeaponEquipShared::Display(const WeaponLocalData& weapon, WeaponState state) {
    // A pointer, not a copy, so the record must outlive its time on show.
    thisWeaponData = &weapon;
    // The three calls cover every state: one that is neither Unlockable, Unlocked nor Golden hides
    // all three buttons.
    Show(unlockBtn, state == WeaponState::Unlockable);
    Show(equipBtn, state == WeaponState::Unlocked || state == WeaponState::Golden);
    Show(goldenBtn, state == WeaponState::Unlocked);
    // A cost is written just when its button is shown; a hidden one keeps its old text.
    if (state == WeaponState::Unlockable) SetText(unlockCost, weapon.unlockDiamondCost);
    if (state == WeaponState::Unlocked) SetText(goldenCost, weapon.goldenDiamondCost);
    if (state == WeaponState::Unlocked || state == WeaponState::Golden)
        ShowEquipButton(equipBtn.Get(), equipImage.Get(), equipText.Get(), sprite,
                        PlayerSave::GetWeaponIsUsing() == weapon.id);
}

// Sold once: a second tap finds the weapon past `from` already. Short of diamonds, the button
// shakes, clicks and the not-enough-diamonds offer opens.
bool UIWeaponEquipShared::BuyWithDiamonds(engine::Button* button, const WeaponLocalData& weapon, WeaponState from,
                                          WeaponState to, int cost) {
    // The stored state decides, not the buttons on screen. A null button also ends the sale, as
    // its transform is needed for the response below.
    if (!button || PlayerSave::GetWeaponState(weapon) != from) return false;
    if (!Tamsk::UIUtilities::InteractableBtnDiamondResponse(button->GetTransform(), cost)) {
        Play(AudioType::Click);
        OfferRequests::NotEnoughDiamond();
        return false;
    }
    // The price and what it buys land in one commit (see UIUtilities).
    engine::Prefs::Transaction purchase;
    // With 300 diamonds and a cost of 120, 180 is stored. The transaction object lives until the
    // function returns, so the weapon choice stored by EquipGun falls within it too.
    PlayerSave::SetDiamond(PlayerSave::Diamond() - cost);
    // Must come before EquipGun, which ignores a weapon whose stored state is not Unlocked or
    // Golden.
    PlayerSave::SetWeaponState(weapon, to);
    EquipGun(weapon);
    return true;
}

// The result is true just once per sale, so refused or repeated taps log no spend.
void UIWeaponEquipShared::UnlockGun(const WeaponLocalData& weapon) {
    if (BuyWithDiamonds(unlockBtn.Get(), weapon, WeaponState::Unlockable, WeaponState::Unlocked,
                        weapon.unlockDiamondCost))
        AnalyticsManager::LogEventDiamondSpend(weapon.unlockDiamondCost, POSITION_UNLOCK, weapon.itemName);
}

void UIWeaponEquipShared::GoldenGun(const WeaponLocalData& weapon) {
    if (!BuyWithDiamonds(goldenBtn.Get(), weapon, WeaponState::Unlocked, WeaponState::Golden,
                         weapon.goldenDiamondCost))
        return;
    // Raised after equipGun, which BuyWithDiamonds has already invoked through EquipGun; listeners
    // to both hear the equip first.
    goldenGun.Invoke();
    AnalyticsManager::LogEventDiamondSpend(weapon.goldenDiamondCost, POSITION_GOLDEN, weapon.itemName);
}

void UIWeaponEquipShared::EquipGun(const WeaponLocalData& weapon) {
    const WeaponState state = PlayerSave::GetWeaponState(weapon);
    if (state != WeaponState::Unlocked && state != WeaponState::Golden) return;  // only what the player owns
    PlayerSave::SetWeaponIsUsing(weapon);
    // Follows the store write, because Display reads the weapon in use to choose "Equipped". By
    // the time equipGun is raised, store and buttons agree.
    Display(weapon, state);
    equipGun.Invoke();
    Play(AudioType::Equip);
}

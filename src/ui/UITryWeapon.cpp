/*
 * Runs a timed offer to play one level with a weapon the player does not own. Show picks the
 * weapon, remembers the one in use and starts the countdown; a tap asks for a reward, whose
 * callback stores and equips the trial weapon. EndTrying, or destruction of the component, puts
 * the remembered weapon back. Two flags steer this: whether the level is still open and whether a
 * trial is running.
 */
#include "ui/UITryWeapon.h"

#include "combat/PlayerController.h"
#include "combat/PlayerWeapon.h"
#include "combat/Weapon.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/GameEvents.h"
#include "ui/UIAdsManager.h"

void UITryWeapon::Awake() {
    if (engine::Button* b = tryWeaponBtn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UITryWeapon::OnTry));
}

// Also false when a parent is inactive, even if this object itself is on.
bool UITryWeapon::IsShown() const { return GetGameObject().ActiveInHierarchy(); }

// Reads the time back from the bar instead of keeping a clock: a fill of 0.4 means 0.4 * 5 = 2
// seconds. This holds because the countdown is linear.
float UITryWeapon::Remaining() const {
    const engine::Image* bar = imageFill.Get();
    return IsShown() && bar ? bar->GetFillAmount() * COUNTDOWN : 0.0f;
}

void UITryWeapon::Show() {
    weaponsUnlockable.clear();
    if (const GameDatabase* db = Tamsk::Utilities::GameDB())
        for (const WeaponLocalData& w : db->weaponList)
            if (PlayerSave::GetWeaponState(w) == WeaponState::Unlockable) weaponsUnlockable.push_back(&w);
    if (weaponsUnlockable.empty()) {
        Hide();
        return;
    }
    levelOpen = true;
    // Taken before a trial overwrites the stored choice; this is the weapon that EndTrying and
    // OnDestroy store again.
    currentUsingWeaponID = PlayerSave::GetWeaponIsUsing();
    const int pick = engine::Engine::Current().GetRandom().Range(0, static_cast<int>(weaponsUnlockable.size()));
    const WeaponLocalData& weapon = *weaponsUnlockable[static_cast<size_t>(pick)];
    randomWeaponID = weapon.id;
    if (engine::Image* icon = weaponIcon.Get()) icon->SetSprite(weapon.icon);
    if (engine::Text* name = weaponName.Get()) name->SetText(weapon.itemName);
    if (engine::Image* bar = imageFill.Get()) bar->SetFillAmount(1.0f);
    GetGameObject().SetActive(true);
    // Ends an earlier countdown, which would otherwise go on writing the same bar and hide the new
    // offer too soon.
    countdown.Kill();
    // The callbacks hold a Ref and check it at each call, so one that runs after the component is
    // gone does nothing.
    const engine::Ref<UITryWeapon> self(this);
    countdown = engine::Progress(
                    [self](float t) {
                        if (UITryWeapon* o = self.Get())
                            if (engine::Image* bar = o->imageFill.Get()) bar->SetFillAmount(1.0f - t);
                    },
                    COUNTDOWN)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(this)
                    .OnComplete([self] {
                        if (UITryWeapon* o = self.Get()) o->Hide();
                    });
}

void UITryWeapon::Hide() {
    countdown.Kill();
    GetGameObject().SetActive(false);
}

// Covers the object being switched off by other means than Hide, so the countdown does not run on
// unseen.
void UITryWeapon::OnDisable() { countdown.Kill(); }

void UITryWeapon::OnTry() {
    const engine::Ref<UITryWeapon> self(this);
    // Copied at the tap, so the reward is for the weapon offered then, even if Show has picked
    // another by the time it arrives.
    const int weaponId = randomWeaponID;
    UIAdsManager::AskReward(PLACEMENT, [self, weaponId] {
        if (UITryWeapon* o = self.Get()) o->OnReward(weaponId);
    });
}

void UITryWeapon::OnReward(int weaponId) {
    // A reward that arrives once the level is over would leave the tried weapon stored for good.
    if (!levelOpen || weaponId < 0) return;
    isTryingWeapon = true;
    // The id is stored before EquipStored runs; EndTrying keeps the same order.
    PlayerSave::SetWeaponIsUsing(weaponId);
    EquipStored();
    Hide();
    Raise<EventID::TryWeapon>();
}

void UITryWeapon::EndTrying() {
    // Closed before the early return, so a reward still pending is refused even when no trial was
    // running.
    levelOpen = false;
    if (!isTryingWeapon) return;
    isTryingWeapon = false;
    PlayerSave::SetWeaponIsUsing(currentUsingWeaponID);
    EquipStored();
}

// Restores the stored choice when the component goes in mid-trial. Unlike EndTrying it does not
// touch the player's holder. After EndTrying the flag is already clear and nothing is stored.
void UITryWeapon::OnDestroy() {
    if (isTryingWeapon) PlayerSave::SetWeaponIsUsing(currentUsingWeaponID);
    isTryingWeapon = false;
}

// Has the holder equip its own current weapon again; without a player, a holder or a current
// weapon it does nothing.
void UITryWeapon::EquipStored() {
    const PlayerController* player = Tamsk::Utilities::Player();
    PlayerWeapon* holder = player ? player->weaponController.Get() : nullptr;
    if (Weapon* weapon = holder ? holder->CurrentWeapon() : nullptr) holder->EquipWeapon(*weapon);
}

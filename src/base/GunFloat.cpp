/*
 * Runs a weapon pedestal: it shows or hides the floating model, fills in the offer and handles
 * unlocking and equipping. Start loads the design record and hooks the buttons and the
 * ChangeWeapon event; after that the trigger opens and closes the popup and the buttons act on the
 * saved weapon state. The save is read again at each decision, while curWeaponIsUsing is a cached
 * copy that OnChangeWeapon refreshes. Nearly every step checks weaponFloating, which stays null
 * when the design data lacks the weapon.
 */
#include "base/GunFloat.h"

#include <cstdio>
#include <string>

#include "base/OfferRequests.h"
#include "combat/AudioManager.h"
#include "combat/PlayerController.h"
#include "combat/PlayerWeapon.h"
#include "combat/Weapon.h"
#include "data/GameDatabase.h"
#include "data/ItemData.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Observer.h"
#include "gameplay/GameLayers.h"
#include "kit/PopScale.h"
#include "kit/UIUtilities.h"
#include "services/AnalyticsManager.h"

namespace {

// What showing a pop activates: its `go`, or its own object.
engine::GameObject* Shown(const engine::Ref<PopScale>& ref) {
    // A pop-up may be switched through a parent object, as the offer's canvas is, so activating
    // the PopScale's own object alone could leave it hidden.
    PopScale* pop = ref.Get();
    if (!pop) return nullptr;
    return pop->go ? pop->go.Get() : &pop->GetGameObject();
}

void Close(const engine::Ref<PopScale>& ref) {
    if (PopScale* pop = ref.Get()) pop->OnClose();
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get()) t->SetText(text);
}

// The analytics name of a weapon: its id's own name.
const char* WeaponIdName(WeaponID id) {
    switch (id) {
        case WeaponID::Rifle: return "Rifle";
        case WeaponID::Shotgun: return "Shotgun";
        case WeaponID::Uzi: return "Uzi";
        case WeaponID::Rocket: return "Rocket";
        case WeaponID::QuadRocket: return "QuadRocket";
        case WeaponID::Flamethrower: return "Flamethrower";
        case WeaponID::DesertEagle: return "DesertEagle";
        case WeaponID::LaserGun: return "LaserGun";
    }
    return "Unknown";
}

}  // namespace

// Refreshes the cached equipped id and the model on every enabling, as the weapon may have changed
// while the pedestal was off.
void GunFloat::OnEnable() { OnChangeWeapon(); }

void GunFloat::Start() {
    Init();
    InitEvent();
}

// Reached from enabling, from the ChangeWeapon event and directly from EquipBtnOnClick. Each
// pedestal compares the stored choice with its own weapon, so on a swap the old weapon's model
// comes back and the new one's closes.
void GunFloat::OnChangeWeapon() {
    curWeaponIsUsing = PlayerSave::GetWeaponIsUsing();
    if (curWeaponIsUsing == static_cast<int32_t>(weaponID)) {
        Close(weaponModel);
    } else if (engine::GameObject* model = Shown(weaponModel)) {
        model->SetActive(true);
    }
}

void GunFloat::Init() {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    const size_t index = static_cast<size_t>(weaponID);
    // Points into the database's own list, so the pointer holds only as long as that list is not
    // rebuilt or resized.
    weaponFloating = db && index < db->weaponList.size() ? &db->weaponList[index] : nullptr;
    if (!weaponFloating) {
        engine::Log::Error("GunFloat " + GetGameObject().Path() + ": the design data has no weapon " +
                           std::to_string(index) + "; the pedestal offers nothing");
        if (engine::GameObject* p = Shown(canvasPopUp)) p->SetActive(false);
        return;
    }
    weaponLevel = PlayerSave::GetWeaponLevel(weaponFloating->id);
    SetText(weaponName, weaponFloating->itemName);
    const auto& stats = weaponFloating->stats;
    if (!stats.empty()) {
        // The stored level is a zero-based index into the stats, kept in range from both sides: -1
        // shows entry 0, and 7 with 5 entries logs an error and shows entry 4.
        size_t level = weaponLevel < 0 ? 0 : static_cast<size_t>(weaponLevel);
        if (level >= stats.size()) {
            engine::Log::Error("GunFloat " + GetGameObject().Path() + ": stored level " + std::to_string(weaponLevel) +
                               " of " + weaponFloating->itemName + " is past its " + std::to_string(stats.size()) +
                               " levels; the last one is shown");
            level = stats.size() - 1;
        }
        char rate[32];
        // %g drops trailing zeros, so 2.5 shows as "2.5" and 3.0 as "3"; std::to_string would
        // print six decimals.
        std::snprintf(rate, sizeof rate, "%g", static_cast<double>(stats[level].fireRate));
        SetText(damageStat, std::to_string(stats[level].damage));
        SetText(fireRateStat, rate);
    }
    SetText(unlockCostText, std::to_string(weaponFloating->unlockDiamondCost));
    // The offer starts hidden and waits for the player to step into the trigger.
    if (engine::GameObject* p = Shown(canvasPopUp)) p->SetActive(false);
}

void GunFloat::InitEvent() {
    if (engine::Button* b = unlockBtn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &GunFloat::UnlockBtnOnClick));
    if (engine::Button* b = equipBtn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &GunFloat::EquipBtnOnClick));
    Observer::Instance().AddObserver(EventID::ChangeWeapon, CallbackObserverVoid::Bind(this, &GunFloat::OnChangeWeapon));
}

// Looks at the hierarchy and not just the object's own flag, so the answer is also false when the
// parent canvas is what was switched off.
bool GunFloat::PopUpShown() const {
    const PopScale* pop = canvasPopUp.Get();
    return pop && pop->GetGameObject().ActiveInHierarchy();
}

bool GunFloat::ModelShown() const {
    const PopScale* pop = weaponModel.Get();
    return pop && pop->GetGameObject().ActiveInHierarchy();
}

int32_t GunFloat::Cost() const { return weaponFloating ? weaponFloating->unlockDiamondCost : 0; }

void GunFloat::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() != GameLayers::PLAYER) return;
    // Recorded before the early return, so PlayerInside is right even at a pedestal that has
    // nothing to offer.
    playerInside = true;
    if (!weaponFloating || static_cast<int32_t>(weaponID) == curWeaponIsUsing) return;
    if (engine::GameObject* p = Shown(canvasPopUp)) p->SetActive(true);
    // The buttons are chosen from the saved state at each visit, so an unlock made since the last
    // one shows the equip button.
    BtnActive(PlayerSave::GetWeaponState(weaponFloating->id));
    OfferRequests::FloatingDiamond();
}

void GunFloat::OnTriggerExit(engine::Collider& other) {
    if (other.GetGameObject().Layer() != GameLayers::PLAYER) return;
    playerInside = false;
    // For the equipped weapon there is nothing to close here: entering does not open its offer,
    // and equipping from the popup closes it.
    if (static_cast<int32_t>(weaponID) != curWeaponIsUsing) Close(canvasPopUp);
}

// At most one button shows: Unlockable gives unlock, Unlocked and Golden give equip, and any other
// state hides both.
void GunFloat::BtnActive(WeaponState weaponState) {
    const bool unlock = weaponState == WeaponState::Unlockable;
    const bool equip = weaponState == WeaponState::Unlocked || weaponState == WeaponState::Golden;
    if (engine::Button* b = unlockBtn.Get()) b->GetGameObject().SetActive(unlock);
    if (engine::Button* b = equipBtn.Get()) b->GetGameObject().SetActive(equip);
}

// Takes the price, stores the weapon as unlocked and equips it at once. Without a record or a
// button transform it returns before anything is spent.
void GunFloat::UnlockBtnOnClick() {
    engine::RectTransform* button = unlockBtnTransform.Get();
    // Sold once: a second tap before the popup has gone finds the weapon unlocked already.
    if (!weaponFloating || !button || PlayerSave::GetWeaponState(weaponFloating->id) != WeaponState::Unlockable) return;
    const int32_t cost = Cost();
    if (!Tamsk::UIUtilities::InteractableBtnDiamondResponse(button->GetTransform(), cost)) {
        OfferRequests::NotEnoughDiamond();
        return;
    }
    {
        // The price and what it buys land in one commit (see UIUtilities).
        engine::Prefs::Transaction purchase;
        PlayerSave::SetDiamond(PlayerSave::Diamond() - cost);
        // Must come before the equip call, which reads the state back and refuses a weapon that is
        // not Unlocked or Golden. Equipping inside this scope puts the stored weapon choice in the
        // same transaction.
        PlayerSave::SetWeaponState(weaponFloating->id, WeaponState::Unlocked);
        EquipBtnOnClick();
    }
    // Logged after the transaction's scope has ended, and only for a purchase that went through.
    AnalyticsManager::LogEventDiamondSpend(cost, ANALYTICS_POSITION, WeaponIdName(weaponID));
}

// Serves both the equip button and the tail of an unlock, so it checks ownership itself instead of
// relying on which button was visible.
void GunFloat::EquipBtnOnClick() {
    if (!weaponFloating) return;
    const WeaponState state = PlayerSave::GetWeaponState(weaponFloating->id);
    if (state != WeaponState::Unlocked && state != WeaponState::Golden) return;
    // Stored before the holder or OnChangeWeapon is called, because OnChangeWeapon reads the
    // equipped id from the save.
    PlayerSave::SetWeaponIsUsing(weaponFloating->id);
    const PlayerController* player = Tamsk::Utilities::Player();
    PlayerWeapon* holder = player ? player->weaponController.Get() : nullptr;
    if (Weapon* weapon = holder ? holder->CurrentWeapon() : nullptr) holder->EquipWeapon(*weapon);
    else OnChangeWeapon();  // no player to equip: the pedestals still follow the stored choice
    Close(canvasPopUp);
    Close(weaponModel);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioType::Equip);
}

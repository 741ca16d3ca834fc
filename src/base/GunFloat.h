#pragma once
// A weapon pedestal: the model of one weapon floats over it (hidden while that weapon is the
// equipped one). Standing at it pops up an offer with the weapon's name, damage and fire rate
// at its stored level, and either an unlock button (diamonds, while it is unlockable) or an
// equip button (once it is the player's). Unlocking too short of diamonds shakes the button
// and asks for the not-enough-diamond offer, spending nothing; reaching it asks for the floating
// diamond offer (both through OfferRequests); an unlock takes the price once,
// stores the weapon as unlocked and equips it. A pedestal of the equipped weapon ignores the
// player.
// Bus: hears ChangeWeapon; raises DiamondChange through PlayerSave, ChangeWeapon through the
// player's weapon holder. Clock: real time (the popups).
#include <cstdint>

#include "data/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine
class PopScale;
struct WeaponLocalData;

class GunFloat : public engine::Component {
public:
    static constexpr const char* ANALYTICS_POSITION = "unlock_gun_float";

    WeaponID weaponID = WeaponID::Rifle;
    engine::Ref<PopScale> weaponModel;
    engine::Ref<PopScale> canvasPopUp;
    engine::Ref<engine::RectTransform> unlockBtnTransform;
    engine::Ref<engine::Button> unlockBtn;
    engine::Ref<engine::Button> equipBtn;
    engine::Ref<engine::Text> weaponName;
    engine::Ref<engine::Text> damageStat;
    engine::Ref<engine::Text> fireRateStat;
    engine::Ref<engine::Text> unlockCostText;
    const WeaponLocalData* weaponFloating = nullptr;  // the design record of weaponID (owned by the design data)
    int32_t weaponLevel = 0;
    int32_t curWeaponIsUsing = 0;

    void OnChangeWeapon();
    void Init();
    void InitEvent();
    void UnlockBtnOnClick();
    void EquipBtnOnClick();
    void BtnActive(WeaponState weaponState);

    // The offer is up (shown, or closing).
    bool PopUpShown() const;
    bool ModelShown() const;
    bool PlayerInside() const { return playerInside; }

    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    int32_t Cost() const;
    bool playerInside = false;
};

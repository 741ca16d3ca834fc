#pragma once
// At the start of some levels: one of the weapons the player could unlock, picked at random,
// to try for this level for a rewarded video ("Try_Weapon"). A bar counts COUNTDOWN game
// seconds down, then the offer hides. On the reward the tried weapon is stored as the one in
// use and equipped; at the end of the level (or when the scene goes away) the weapon chosen
// before is stored again. Trying never unlocks the weapon.
// Bus: raises TryWeapon on the reward; ChangeWeapon through the player's weapon holder.
// Clock: the countdown on game time.
#include <vector>

#include "data/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UITryWeapon : public engine::Component {
public:
    static constexpr float COUNTDOWN = 5.0f;
    static constexpr const char* PLACEMENT = "Try_Weapon";

    std::vector<const WeaponLocalData*> weaponsUnlockable;  // records owned by the design data
    engine::Ref<engine::Button> tryWeaponBtn;
    engine::Ref<engine::Image> imageFill;
    engine::Ref<engine::Image> weaponIcon;
    engine::Ref<engine::Text> weaponName;
    bool isTryingWeapon = false;
    int randomWeaponID = -1;
    int currentUsingWeaponID = 0;

    // Picks a weapon and counts down; hides at once when none is unlockable.
    void Show();
    void Hide();
    // The level ended: the weapon chosen before comes back.
    void EndTrying();
    bool IsShown() const;
    float Remaining() const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnTry();
    void OnReward(int weaponId);
    static void EquipStored();
    engine::Tween countdown;
    bool levelOpen = false;  // the level it was offered for is still being played
};

#pragma once
// A guard post: not hired (level 0, no figure), hired (level 1: the figure and his gun), then
// levelled up at the post's station, each level multiplying his damage and fire rate by 1.2
// and changing his outfit. The map has restored the stored level before he starts; every
// change of level is raised on updateData, which the map writes to its record.
// Bus: none itself (his weapon hears Dead and Revive). Clock: game time (the upgrade pop).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

class GuardSkin;
class GuardUI;
class GuardWeapon;

class GuardController : public engine::Component {
public:
    static constexpr float UPGRADE_POP_SECONDS = 0.15f;  // each half of the shrink-and-grow

    int32_t level = 0;                           // 0 not hired, 1 hired, higher upgraded; restored from the map record
    int32_t id = 0;                              // position in the map's guard list and in guardSaveDatas
    engine::Event<GuardController&> updateData;  // the level changed: the map writes it
    engine::Event<GuardController&> onUpgrade;   // raised by the post's upgrade button after a purchase
    engine::Ref<engine::GameObject> model;  // the guard's figure, shown once hired
    engine::Ref<GuardUI> guardUI;
    engine::Ref<GuardWeapon> guardWeapon;
    engine::Ref<GuardSkin> guardSkin;

    bool IsUnlocked() const { return level > 0; }

    void Start() override;

    // Weapon figures and outfit of the current level.
    void GetData();
    // Listener of updateData: new data, and the weapon made ready on hiring.
    void UpdateData(GuardController& guard);
    // A reaction for onUpgrade: the figure shrinks, takes the new level, and grows back.
    void UpgradeGuardFeedback();

private:
    void Init();
    void InitEvent();
    void ShowModel(bool shown);

    engine::Sequence upgradePop;
};

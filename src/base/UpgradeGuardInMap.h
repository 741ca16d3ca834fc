#pragma once
// The station at a guard post: the one button that levels the post's guard. It refreshes
// during a level too, and listens to no bus event of its own (the button reloads itself after
// a purchase). The station stands only while the post is hired and its guard below the cap:
// hidden at start while the guard's level is 0 or at the cap, shown when the guard's
// updateData tells of a hiring, whose level the button then takes up (it woke with the map,
// before the hiring). (The guard's floor
// marker, GuardUI of the guards work, may take this over by showing the station as its
// unlocked look; showing it twice changes nothing.)
// Bus: none. Clock: none.
#include "base/IUpgradeInMap.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GuardController;
class UpgradeButton;

class UpgradeGuardInMap : public engine::Component, public IUpgradeInMap {
public:
    engine::Ref<UpgradeButton> upgradeGuardBtn;

    void Init() override;
    void LoadData() override;

    // The post's guard (of the button's UpgradeGuard), or nullptr.
    GuardController* Guard() const;

    // Runs after its UpgradeInMap's Start (it is added after it).
    void Start() override;

private:
    // Hired and not yet at the cap.
    bool Stands() const;
    void OnGuardData(GuardController& guard);
};

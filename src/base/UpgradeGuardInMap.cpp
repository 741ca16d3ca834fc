#include "base/UpgradeGuardInMap.h"

#include "base/GuardController.h"
#include "base/UpgradeButton.h"
#include "base/UpgradeGuard.h"
#include "engine/core/GameObject.h"

void UpgradeGuardInMap::Init() { EventID = EventID::None; }

void UpgradeGuardInMap::LoadData() {
    if (UpgradeButton* b = upgradeGuardBtn.Get()) b->LoadData();
}

GuardController* UpgradeGuardInMap::Guard() const {
    const UpgradeButton* b = upgradeGuardBtn.Get();
    const auto* up = b ? dynamic_cast<const UpgradeGuard*>(b->Stat()) : nullptr;
    return up ? up->guard.Get() : nullptr;
}

bool UpgradeGuardInMap::Stands() const {
    const GuardController* guard = Guard();
    const UpgradeButton* b = upgradeGuardBtn.Get();
    const auto* up = b ? dynamic_cast<const UpgradeGuard*>(b->Stat()) : nullptr;
    return guard && guard->IsUnlocked() && !(up && up->IsGuardMaxLevel());
}

void UpgradeGuardInMap::Start() {
    GuardController* guard = Guard();
    if (!guard) return;
    guard->updateData.AddListener(
        engine::Event<GuardController&>::Listener::Bind(this, &UpgradeGuardInMap::OnGuardData));
    if (!Stands()) GetGameObject().SetActive(false);
}

void UpgradeGuardInMap::OnGuardData(GuardController&) {
    // The guard's level moved without the button (a hiring): the button takes it up.
    if (UpgradeButton* b = upgradeGuardBtn.Get()) {
        if (IUpgradeStat* stat = b->Stat()) stat->Init();
        b->LoadData();
    }
    // Hired: the station comes up; at the cap it stays as the guard's feedback leaves it
    // (closing), and after a restart it is not put up at all.
    if (Stands() && !GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
}

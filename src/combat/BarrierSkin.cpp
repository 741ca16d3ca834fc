/*
 * Switches a barrier's level looks on and off to match the saved barrier level, at start and again
 * on each upgrade.
 */
#include "combat/BarrierSkin.h"

#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "foundation/Observer.h"

void BarrierSkin::Start() {
    Observer::Instance().AddObserver(EventID::UpgradeBarrier,
                                     CallbackObserverVoid::Bind(this, &BarrierSkin::UpgradeBarrier));
    SetCurrentBarrierSkin();
}

void BarrierSkin::SetCurrentBarrierSkin() {
    const int level = PlayerSave::BarrierLevel();
    for (size_t i = 0; i < modelSkin.size(); ++i)
        if (engine::GameObject* skin = modelSkin[i].Get()) skin->SetActive(static_cast<int>(i) == level);
}

void BarrierSkin::UpgradeBarrier() {
    // The callback runs during the pop, when this component may already be destroyed, so the
    // lambda holds a Ref and checks it.
    engine::Ref<BarrierSkin> self(this);
    Tamsk::Utilities::UpgradeFeedback(GetTransform(), [self] {
        if (BarrierSkin* s = self.Get()) s->SetCurrentBarrierSkin();
    });
}

/*
 * Prices a trap and arms it once paid for: Init copies the trap's cost, or 0 without a trap, and
 * hides a stand already used, while UnlockSuccessfully unlocks the trap and shrinks the stand.
 */
#include "base/UnlockTrap.h"

#include "base/Trap.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void UnlockTrap::Init() {
    const Trap* t = trap.Get();
    if (!t) engine::Log::Error("UnlockTrap " + GetGameObject().Path() + ": no trap to sell");
    UnlockCost = t ? t->UnlockCost() : 0;
    if (t && t->isUnlocked) GetGameObject().SetActive(false);
}

void UnlockTrap::UnlockSuccessfully() {
    if (shrink.IsActive()) return;  // bought already; the stand is on its way out
    if (Trap* t = trap.Get()) t->UnlockTrap();
    const engine::Ref<engine::GameObject> stand(&GetGameObject());
    // The stand is switched off only when the shrink ends.
    shrink = engine::DoScale(GetTransform(), 0.0f, SHRINK_SECONDS).SetEase(engine::Ease::InSine).OnComplete([stand] {
        if (engine::GameObject* s = stand.Get()) s->SetActive(false);
    });
}

/*
 * Prices and carries out the hiring of a guard. Init takes the price and hides the stand of a
 * guard already hired; after payment UnlockSuccessfully calls Unlock, which changes the guard, and
 * then shrinks the stand until it is switched off.
 */
#include "base/UnlockGuard.h"

#include "base/GuardController.h"
#include "base/GuardUI.h"
#include "data/GameDatabase.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void UnlockGuard::Init() {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    const auto* prices = db ? &db->guardUpgradeData.upgradeCost : nullptr;
    if (!prices || prices->empty())
        engine::Log::Error("UnlockGuard " + GetGameObject().Path() +
                           ": guardUpgradeData.upgradeCost has no hiring price; the guard is free");
    UnlockCost = prices && !prices->empty() ? prices->front() : 0;
    const GuardController* g = guard.Get();
    if (g && g->IsUnlocked()) GetGameObject().SetActive(false);
}

void UnlockGuard::UnlockSuccessfully() {
    if (shrink.IsActive()) return;  // bought already; the stand is on its way out
    Unlock();
    const engine::Ref<engine::GameObject> stand(&GetGameObject());
    shrink = engine::DoScale(GetTransform(), 0.0f, SHRINK_SECONDS).SetEase(engine::Ease::InSine).OnComplete([stand] {
        if (engine::GameObject* s = stand.Get()) s->SetActive(false);
    });
}

void UnlockGuard::Unlock() {
    GuardController* g = guard.Get();
    if (!g) {
        engine::Log::Error("UnlockGuard " + GetGameObject().Path() + ": no guard post to hire for");
        return;
    }
    // A further hire would add another level to a guard that is already unlocked, so it ends here
    // with a warning.
    if (g->IsUnlocked()) {
        engine::Log::Warning("UnlockGuard " + GetGameObject().Path() + ": the guard is hired already");
        return;
    }
    // The level goes up first, so that the guard's UI and the updateData listeners work with the
    // new one; the listeners come last, once the model is active.
    g->level += 1;
    if (GuardUI* ui = g->guardUI.Get()) ui->UnlockGuard(g->level);
    if (engine::GameObject* m = g->model.Get()) m->SetActive(true);
    g->updateData.Invoke(*g);
}

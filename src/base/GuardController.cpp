/*
 * Keeps a guard's figure, weapon, outfit and level text in step with his level. Start applies the
 * level already in the field, then begins to listen; later changes arrive through updateData,
 * which the upgrade animation raises at its midpoint.
 */
#include "base/GuardController.h"

#include "base/GuardSkin.h"
#include "base/GuardUI.h"
#include "base/GuardWeapon.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void GuardController::Start() {
    Init();
    InitEvent();
}

void GuardController::Init() {
    ShowModel(level > 0);
    if (GuardUI* ui = guardUI.Get()) ui->Init(level, level > 0);
    if (level > 0) {
        if (GuardWeapon* w = guardWeapon.Get()) w->Init();
        GetData();
    }
}

void GuardController::InitEvent() {
    updateData.AddListener(engine::Delegate<void(GuardController&)>::Bind(this, &GuardController::UpdateData));
}

void GuardController::ShowModel(bool shown) {
    if (engine::GameObject* m = model.Get()) m->SetActive(shown);
}

void GuardController::GetData() {
    if (GuardWeapon* w = guardWeapon.Get()) w->GetWeaponData(level);
    if (GuardSkin* s = guardSkin.Get()) s->GetMaterialData(level);
}

void GuardController::UpdateData(GuardController&) {
    GetData();
    // At level 0 Init skipped the weapon, so hiring has to make it ready here; later levels only
    // refresh the data.
    if (level == 1)
        if (GuardWeapon* w = guardWeapon.Get()) w->Init();
}

void GuardController::UpgradeGuardFeedback() {
    engine::GameObject* m = model.Get();
    if (!m) return;
    engine::Transform& t = m->GetTransform();
    const engine::Ref<GuardController> self(this);
    // A second upgrade during the pop replaces the first sequence; the callback reads the level
    // when it runs, so the new one still applies the latest.
    upgradePop.Kill();
    upgradePop = engine::NewSequence();
    upgradePop.Append(engine::DoScale(t, 0.0f, UPGRADE_POP_SECONDS).SetEase(engine::Ease::InSine));
    // Runs at zero scale, 0.15 s in, so the change of outfit is hidden.
    upgradePop.AppendCallback([self] {
        GuardController* g = self.Get();
        if (!g) return;
        if (GuardUI* ui = g->guardUI.Get()) ui->SetLevelText(g->level);
        g->updateData.Invoke(*g);
    });
    upgradePop.Append(engine::DoScale(t, 1.0f, UPGRADE_POP_SECONDS).SetEase(engine::Ease::OutQuad));
    upgradePop.SetTarget(this);
}

/*
 * Fills a radial dial evenly over the recharge time, then runs the caller's action; the background
 * shows only meanwhile.
 */
#include "base/TrapUnlockedUI.h"

#include "engine/core/GameObject.h"

void TrapUnlockedUI::Start() {
    if (engine::Image* f = circleFill.Get()) f->SetFillAmount(0.0f);
    // A recharge may have begun before Start runs; hiding the background then would blank a dial
    // in use.
    if (!recharge.IsActive()) ShowBackground(false);
}

void TrapUnlockedUI::ShowBackground(bool shown) {
    if (engine::Image* bg = circleBG.Get()) bg->GetGameObject().SetActive(shown);
}

void TrapUnlockedUI::PlayRecharge(std::function<void()> action) {
    ShowBackground(true);
    const engine::Ref<TrapUnlockedUI> self(this);
    recharge.Kill();
    recharge = engine::To([] { return 0.0f; },
                          [self](float v) {
                              if (TrapUnlockedUI* d = self.Get())
                                  if (engine::Image* f = d->circleFill.Get()) f->SetFillAmount(v);
                          },
                          1.0f, RECHARGE_SECONDS)
                   .SetEase(engine::Ease::Linear)
                   .SetTarget(this)
                   .OnComplete([self, action = std::move(action)] {
                       // Hidden before the action runs, so an action that starts another recharge
                       // gets its background shown.
                       if (TrapUnlockedUI* d = self.Get()) d->ShowBackground(false);
                       if (action) action();
                   });
}

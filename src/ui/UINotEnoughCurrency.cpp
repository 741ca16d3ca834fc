/*
 * Restarts the wait for the no-thanks button on each opening, with a single tween holding the
 * pending reveal.
 */
#include "ui/UINotEnoughCurrency.h"

#include "engine/core/GameObject.h"

void UINotEnoughCurrency::OnEnable() {
    tween.Kill();
    if (engine::Button* b = noThanksBtn.Get()) b->GetGameObject().SetActive(false);
    const engine::Ref<engine::Button> button = noThanksBtn;
    tween = engine::DelayedCall(NO_THANKS_DELAY, [button] {
        if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(true);
    });
}

void UINotEnoughCurrency::OnDisable() {
    // Without this, closing after 1 s would still let the button be switched on at 3 s.
    tween.Kill();
    if (engine::Button* b = noThanksBtn.Get()) b->GetGameObject().SetActive(false);
}

/*
 * Offers the level's gold bonus against a countdown that also drives the bar. OnEnable starts a
 * new numbered showing, computes the amount and restarts the countdown, which closes the panel
 * when it ends. A tap remembers the showing's number, and OnReward uses it to pay at most once and
 * only for the showing that was tapped.
 */
#include "ui/UIEndLevelBonus.h"

#include <string>

#include "base/CollectibleCollector.h"
#include "engine/core/GameObject.h"
#include "foundation/GameEvents.h"
#include "ui/UIAdsManager.h"

void UIEndLevelBonus::Awake() {
    if (engine::Button* b = bonusBtn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UIEndLevelBonus::OnBonus));
    Observer::Instance().AddObserver(EventID::GoldChange, CallbackObserverVoid::Bind(this, &UIEndLevelBonus::ShowAmount));
}

void UIEndLevelBonus::ShowAmount() {
    // The level's last coins may still be flying in when the panel shows; once granted the
    // amount stays as it was.
    if (!IsShown() || grantedShowing == showings) return;
    // Recomputed from the level's total at each gold change: 35 collected gives an offer of 70.
    offeredGold = 2 * CollectibleCollector::GoldThisLevel();
    if (engine::Text* t = goldBonusText.Get()) t->SetText("+" + std::to_string(offeredGold));
}

void UIEndLevelBonus::Show() { GetGameObject().SetActive(true); }

bool UIEndLevelBonus::IsShown() const { return GetGameObject().ActiveInHierarchy(); }

float UIEndLevelBonus::Remaining() const {
    const engine::Image* bar = barFill.Get();
    // Read back from the bar, not from the tween: a fill of 0.4 means 2 seconds. Hidden or without
    // a bar it is 0.
    return IsShown() && bar ? bar->GetFillAmount() * COUNTDOWN : 0.0f;
}

void UIEndLevelBonus::OnEnable() {
    // Must come before ShowAmount, which would otherwise take a showing already paid for the
    // current one and keep the old amount.
    ++showings;
    ShowAmount();
    if (engine::Image* bar = barFill.Get()) bar->SetFillAmount(1.0f);
    countdown.Kill();
    const engine::Ref<UIEndLevelBonus> self(this);
    countdown = engine::Progress(
                    [self](float t) {
                        if (UIEndLevelBonus* b = self.Get())
                            if (engine::Image* bar = b->barFill.Get()) bar->SetFillAmount(1.0f - t);
                    },
                    COUNTDOWN)
                    .SetEase(engine::Ease::Linear)
                    .SetTarget(this)
                    .OnComplete([self] {
                        if (UIEndLevelBonus* b = self.Get()) b->Close();
                    });
}

void UIEndLevelBonus::OnDisable() { countdown.Kill(); }

void UIEndLevelBonus::Close() {
    if (!IsShown()) return;
    // Stopped first, so the countdown can't end and close the panel again during the pop.
    countdown.Kill();
    if (PopScale* pop = popScale.Get()) pop->OnClose();
    else GetGameObject().SetActive(false);
}

void UIEndLevelBonus::OnBonus() {
    const engine::Ref<UIEndLevelBonus> self(this);
    // If the panel is shown again before the video pays, the numbers differ, say 3 against 4, and
    // OnReward drops the late reward.
    const int showing = showings;
    UIAdsManager::AskReward(PLACEMENT, [self, showing] {
        if (UIEndLevelBonus* b = self.Get()) b->OnReward(showing);
    });
}

void UIEndLevelBonus::OnReward(int showing) {
    // Twice the gold once: a second video on the same showing adds nothing.
    if (showing != showings || grantedShowing == showing) return;
    // Marked before Grant, because the gold change it causes comes back to ShowAmount, which must
    // then leave the amount alone.
    grantedShowing = showing;
    ++granted;
    UIAdsManager::Grant(CurrencyType::Gold, offeredGold, "end_level_bonus");
    Close();
}

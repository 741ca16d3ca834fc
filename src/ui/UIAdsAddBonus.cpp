/*
 * Runs one currency offer from showing to payment. The earn button asks UIAdsManager for a video
 * and leaves the panel open; the reward callback grants the amount and then closes it, while the
 * no-thanks button closes it directly.
 */
#include "ui/UIAdsAddBonus.h"

#include "engine/core/GameObject.h"
#include "foundation/GameEvents.h"
#include "ui/UIAdsManager.h"

void UIAdsAddBonus::Awake() {
    if (engine::Button* b = earnBonusBtn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UIAdsAddBonus::OnEarn));
    if (engine::Button* b = noThanksBtn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UIAdsAddBonus::Close));
}

void UIAdsAddBonus::Start() {
    if (engine::Text* t = textDesc.Get()) t->SetText("Watch a video to earn " + std::to_string(bonusAmount) + " free");
    if (engine::Text* t = bonusAmountText.Get()) t->SetText("+" + std::to_string(bonusAmount));
}

void UIAdsAddBonus::Show() { GetGameObject().SetActive(true); }

bool UIAdsAddBonus::IsShown() const { return GetGameObject().ActiveInHierarchy(); }

std::string UIAdsAddBonus::Placement() const {
    return std::string("Add_Bonus_") + UIAdsManager::CurrencyName(currencyType);
}

void UIAdsAddBonus::Close() {
    // A panel already hidden stops here and raises no dismissal.
    if (!IsShown()) return;
    if (PopScale* pop = popScale.Get()) pop->OnClose();
    else GetGameObject().SetActive(false);
    // Runs right after the close is started, without waiting for the pop to finish.
    AfterClose();
}

void UIAdsAddBonus::AfterClose() { Raise<EventID::DismissBonusCurrency>(); }

void UIAdsAddBonus::OnEarn() {
    const engine::Ref<UIAdsAddBonus> self(this);
    UIAdsManager::AskReward(Placement(), [self] {
        if (UIAdsAddBonus* offer = self.Get()) offer->OnReward();
    });
}

void UIAdsAddBonus::OnReward() {
    ++granted;
    // Paid before Close, so the reward counts even if the panel was hidden during the video.
    UIAdsManager::Grant(currencyType, bonusAmount, EarnPosition());
    Close();
}

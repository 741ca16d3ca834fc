/*
 * Floats a bonus across the screen for one timed flight. Enabling the object draws a random amount
 * and starts the flight, whose tween feeds MoveTo with progress from 0 to 1 and switches the
 * object off at the end. A tap asks for a video with the amount then on show, and the reward pays
 * that amount, stops the flight and pops the panel closed.
 */
#include "ui/UIFloatingBonus.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/UIAdsManager.h"

void UIFloatingBonus::Awake() {
    if (engine::Button* b = bonusBtn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UIFloatingBonus::OnBonus));
}

void UIFloatingBonus::Show() { GetGameObject().SetActive(true); }

bool UIFloatingBonus::IsShown() const { return GetGameObject().ActiveInHierarchy(); }

std::string UIFloatingBonus::Placement() const {
    return std::string("Floating_Bonus_") + UIAdsManager::CurrencyName(currencyType);
}

glm::vec3 UIFloatingBonus::FlightPosition(const glm::vec2& start, const glm::vec2& end, float t) {
    // Only x travels towards the end point; y swings around the start's height, and end.y is not
    // used. From x 0 to 400, t 0.25 gives x 100.
    return {start.x + (end.x - start.x) * t, start.y + std::sin(WAVE * t) * SWAY, 0.0f};
}

// A new amount is drawn at each enable: limits of 3 and 5 become Range(3, 6), which gives 3, 4 or
// 5.
void UIFloatingBonus::OnEnable() {
    // Range excludes its maximum: the largest amount is drawn too.
    bonusAmount = engine::Engine::Current().GetRandom().Range(minBonusAmount, maxBonusAmount + 1);
    if (engine::Text* t = amountText.Get()) t->SetText("+" + std::to_string(bonusAmount));
    Fly();
}

void UIFloatingBonus::OnDisable() { sinTween.Kill(); }

void UIFloatingBonus::Fly() {
    sinTween.Kill();
    // Puts the element back at the start at once, so it does not wait for the tween's first step
    // where the last flight left it.
    MoveTo(0.0f);
    const engine::Ref<UIFloatingBonus> self(this);
    sinTween = engine::Progress(
                   [self](float t) {
                       if (UIFloatingBonus* b = self.Get()) b->MoveTo(t);
                   },
                   FLIGHT_SECONDS)
                   .SetEase(engine::Ease::Linear)
                   .SetTarget(this)
                   .OnComplete([self] {
                       if (UIFloatingBonus* b = self.Get()) b->GetGameObject().SetActive(false);
                   });
}

void UIFloatingBonus::MoveTo(float t) {
    // Recorded before the checks, so progress advances even when a transform is missing and
    // nothing moves.
    progress = t;
    const engine::RectTransform* from = startPos.Get();
    const engine::RectTransform* to = endPos.Get();
    engine::RectTransform* element = rectTransform.Get();
    if (!from || !to || !element) return;
    newPos = FlightPosition(from->AnchoredPosition(), to->AnchoredPosition(), t);
    element->SetAnchoredPosition({newPos.x, newPos.y});
}

void UIFloatingBonus::OnBonus() {
    const engine::Ref<UIFloatingBonus> self(this);
    // A copy, since a later showing may have drawn another amount by the time the video pays.
    const int amount = bonusAmount;  // the amount on show when tapped
    UIAdsManager::AskReward(Placement(), [self, amount] {
        if (UIFloatingBonus* b = self.Get()) b->OnReward(amount);
    });
}

void UIFloatingBonus::OnReward(int amount) {
    ++granted;
    UIAdsManager::Grant(currencyType, amount,
                        currencyType == CurrencyType::Gold ? "floating_bonus_gold" : "floating_bonus_diamond");
    sinTween.Kill();
    // The flight may have ended during the video; the reward is already paid by then, and a hidden
    // panel needs no closing pop.
    if (PopScale* pop = popScale.Get(); pop && IsShown()) pop->OnClose();
}

/*
 * Counts coins as they land and redraws the remaining price and the fill from that count; Init has
 * to set the price first, since both work from it.
 */
#include "base/BlockerUI.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void BlockerUI::Init(int32_t goldReceived, int32_t goldRequired, int32_t goldRemain) {
    goldRequire = goldRequired;
    goldReceivedUI = goldReceived;
    Show(goldRemain);
}

void BlockerUI::UIUpdate(const std::function<void()>& action) {
    goldReceivedUI += 1;
    Show(goldRequire - goldReceivedUI);
    // Equality picks out one landing: from 3 of 5, the second coin runs the action and a third
    // would not.
    if (goldReceivedUI == goldRequire && action) action();
}

void BlockerUI::Show(int32_t remain) {
    if (engine::Text* text = goldRequiredText.Get()) text->SetText(std::to_string(remain));
    // A price of zero shows a full bar instead of dividing by zero.
    if (engine::Image* fill = goldRequiredFill.Get())
        fill->SetFillAmount(goldRequire > 0 ? static_cast<float>(goldReceivedUI) / static_cast<float>(goldRequire)
                                            : 1.0f);
}

void BlockerUI::SetBlockerStatus(bool isActive) {
    if (engine::GameObject* c = canvas.Get()) c->SetActive(isActive);
    if (engine::Collider* box = boxCollider.Get()) box->SetEnabled(isActive);
}

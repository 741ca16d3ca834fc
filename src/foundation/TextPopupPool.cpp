/*
 * Sets a pooled label's text before activating it; empty input keeps the old text.
 */
#include "foundation/TextPopupPool.h"

#include "engine/core/GameObject.h"

void TextPopupPool::Popup(const std::string& newTxt) {
    engine::Text* label = Get();
    if (!label) return;
    if (!newTxt.empty()) label->SetText(newTxt);
    label->GetGameObject().SetActive(true);
}

/*
 * Wires the button when the component starts; a click then switches the offer panel's object on.
 */
#include "ui/UIStatic.h"

void UIStatic::Start() {
    if (engine::Button* b = addGoldButton.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UIStatic::ShowOffer));
}

void UIStatic::ShowOffer() {
    if (engine::GameObject* p = addBonusGold.Get()) p->SetActive(true);
}

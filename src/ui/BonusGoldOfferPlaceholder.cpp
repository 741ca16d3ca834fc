/*
 * Shows the offer object when the PopUpBonusGold event arrives and turns a tap on its close button
 * into a DismissBonusCurrency event.
 */
#include "ui/BonusGoldOfferPlaceholder.h"

#include "foundation/GameEvents.h"

void BonusGoldOfferPlaceholder::Start() {
    Observer::Instance().AddObserver(EventID::PopUpBonusGold,
                                     CallbackObserverVoid::Bind(this, &BonusGoldOfferPlaceholder::OnPopUpBonusGold));
    if (engine::Button* b = closeButton.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &BonusGoldOfferPlaceholder::OnClose));
}

void BonusGoldOfferPlaceholder::OnPopUpBonusGold() {
    if (engine::GameObject* o = offer.Get()) o->SetActive(true);
}

// Just raises the event; the offer object is not hidden here.
void BonusGoldOfferPlaceholder::OnClose() { Raise<EventID::DismissBonusCurrency>(); }

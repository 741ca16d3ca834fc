#pragma once
// PLACEHOLDER for the bonus-gold offer of the advertising offers (UIAdsManager showing its
// UIAdsAddBonus, a later issue). A blocker raises PopUpBonusGold when the player runs out of
// gold on it, which also locks the player's controls until the offer is dismissed; until the
// offers exist this shows the HUD's stand-in free-gold panel, and closing that panel raises
// DismissBonusCurrency, so the player gets control back. It grants nothing.
// Bus: hears PopUpBonusGold; raises DismissBonusCurrency.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class BonusGoldOfferPlaceholder : public engine::Component {
public:
    engine::Ref<engine::GameObject> offer;
    engine::Ref<engine::Button> closeButton;

    void Start() override;

private:
    void OnPopUpBonusGold();
    void OnClose();
};

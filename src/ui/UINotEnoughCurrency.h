#pragma once
// The offer shown when a purchase lacks diamonds: the free-currency panel, whose no-thanks
// button appears only after NO_THANKS_DELAY real seconds (the game is paused meanwhile).
// Closing it resumes the game unless the inventory keeps it paused; it gives no control back
// (the player was not locked).
// Bus: GoldChange or DiamondChange through PlayerSave. Clock: the delay on real time.
#include "engine/tween/Tween.h"
#include "ui/UIAdsAddBonus.h"

class UINotEnoughCurrency : public UIAdsAddBonus {
public:
    static constexpr float NO_THANKS_DELAY = 3.0f;

    engine::Tween tween;  // reveals noThanksBtn

protected:
    void OnEnable() override;
    void OnDisable() override;
    const char* EarnPosition() const override { return "ads_not_enough_currency"; }
    void AfterClose() override {}
};

#pragma once
// The free-currency offer: a modal panel (the game is paused by its dialog while it is open,
// and stays paused while the inventory is) offering `bonusAmount` of its currency for a
// rewarded video ("Add_Bonus_Gold" / "Add_Bonus_Diamond"). The grant happens only in the
// facade's reward callback; the earn and no-thanks buttons both close the panel.
// Bus: raises DismissBonusCurrency on close (the player gets control back); GoldChange or
// DiamondChange through PlayerSave. Clock: the pop on real time.
#include <string>

#include "data/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/PopScale.h"

class UIAdsAddBonus : public engine::Component {
public:
    CurrencyType currencyType = CurrencyType::Gold;
    engine::Ref<PopScale> popScale;  // its `go` is the panel's root (this object)
    engine::Ref<engine::Button> earnBonusBtn;
    engine::Ref<engine::Button> noThanksBtn;
    engine::Ref<engine::Text> textDesc;
    engine::Ref<engine::Text> bonusAmountText;
    int bonusAmount = 0;

    void Show();
    // The animated close, then what closing does for this offer.
    void Close();
    bool IsShown() const;
    std::string Placement() const;
    // Rewards granted since the scene started.
    int Granted() const { return granted; }

protected:
    void Awake() override;
    void Start() override;
    virtual const char* EarnPosition() const { return "ads_add_bonus"; }
    virtual void AfterClose();

private:
    void OnEarn();
    void OnReward();
    int granted = 0;
};

#pragma once
// Decides when each reward offer shows: the try-weapon offer at the start of the levels that
// have one, the end-of-level bonus and an interstitial ("End_Level") after a won level, the
// free-gold offer when a blocker finds the player out of gold, and, when the map asks through
// OfferRequests, the not-enough-diamond offer and the two floating bonuses (one cooldown for
// both). Every grant happens in the advertising facade's reward callback.
// Bus: hears StartGameLevel, EndGameLevelData, PopUpBonusGold. Clock: game time (the cooldown).
#include <array>
#include <functional>
#include <string>

#include "data/GameEnums.h"
#include "engine/core/Ref.h"
#include "foundation/Singleton.h"
#include "ui/UIAdsAddBonus.h"
#include "ui/UIEndLevelBonus.h"
#include "ui/UIFloatingBonus.h"
#include "ui/UINotEnoughCurrency.h"
#include "ui/UITryWeapon.h"

class UIAdsManager : public Singleton<UIAdsManager> {
public:
    static constexpr std::array<int, 4> AdsInterEndLevel{2, 3, 4, 8};
    static constexpr float COOLDOWN = 10.0f;
    static constexpr const char* INTERSTITIAL_PLACEMENT = "End_Level";

    engine::Ref<UIAdsAddBonus> uiAdsBonusGold;
    engine::Ref<UINotEnoughCurrency> uiNotEnoughDiamond;
    engine::Ref<UIEndLevelBonus> uiEndLevelBonus;
    engine::Ref<UIFloatingBonus> uiFloatingBonusDiamond;
    engine::Ref<UIFloatingBonus> uiFloatingBonusGold;
    engine::Ref<UITryWeapon> uiTryWeapon;
    float readyTime = 0.0f;

    void Start() override;

    void PopUpNotEnoughDiamond();
    void PopUpFloatingGold();
    void PopUpFloatingDiamond();

    // Whether a level of this displayed number (from 1) starts with the try-weapon offer.
    static bool OffersTryWeapon(int displayedLevel);
    // Whether winning up to this stored level (already advanced) asks for an interstitial.
    static bool InterstitialAfter(int storedLevel);
    // Asks the facade for a rewarded video; `onReward` runs only when the reward was earned.
    static void AskReward(const std::string& placement, std::function<void()> onReward);
    // Adds to the stored currency and logs the earn at `position`.
    static void Grant(CurrencyType currency, int amount, const std::string& position);
    static const char* CurrencyName(CurrencyType currency);
    static float GameTime();

    int InterstitialsAsked() const { return interstitialsAsked; }

private:
    void OnStartGameLevel();
    void OnEndGameLevelData();
    void OnPopUpBonusGold();
    void PopUpFloatingBonus(UIFloatingBonus* show, const UIFloatingBonus* other);
    int interstitialsAsked = 0;
};

/*
 * Listens for level and offer events and chooses which reward panel to show, by the stored level
 * and, for the floating bonuses, a shared cooldown. The panels come back to its static helpers:
 * AskReward starts the video and Grant pays and logs what was earned. Thresholds are compared with
 * the stored level, except in OffersTryWeapon, which takes the displayed one.
 */
#include "ui/UIAdsManager.h"

#include <algorithm>

#include "base/OfferRequests.h"
#include "data/PlayerSave.h"
#include "engine/core/Engine.h"
#include "foundation/GameEvents.h"
#include "services/Advertisements.h"
#include "services/AnalyticsManager.h"

namespace {

constexpr int TRY_WEAPON_FROM = 5;               // displayed levels above 4
constexpr std::array<int, 2> CHECKPOINTS{10, 30};  // even levels that still offer a weapon
constexpr int BONUS_FROM_STORED = 2;
constexpr int INTERSTITIAL_EVERY_FROM = 11;      // stored levels above 10
constexpr int FLOATING_GOLD_ABOVE = 5;
constexpr int FLOATING_DIAMOND_ABOVE = 4;

}  // namespace

void UIAdsManager::Start() {
    auto& bus = Observer::Instance();
    bus.AddObserver(EventID::StartGameLevel, CallbackObserverVoid::Bind(this, &UIAdsManager::OnStartGameLevel));
    bus.AddObserver(EventID::EndGameLevelData, CallbackObserverVoid::Bind(this, &UIAdsManager::OnEndGameLevelData));
    bus.AddObserver(EventID::PopUpBonusGold, CallbackObserverVoid::Bind(this, &UIAdsManager::OnPopUpBonusGold));
    // The handlers are kept outside this object, so they hold a Ref and do nothing once the
    // manager is gone.
    const engine::Ref<UIAdsManager> self(this);
    OfferRequests::SetHandlers({[self] {
                                    if (UIAdsManager* m = self.Get()) m->PopUpNotEnoughDiamond();
                                },
                                [self] {
                                    if (UIAdsManager* m = self.Get()) m->PopUpFloatingGold();
                                },
                                [self] {
                                    if (UIAdsManager* m = self.Get()) m->PopUpFloatingDiamond();
                                }});
}

// Odd levels from 5 up qualify, plus the checkpoints: 7 and 10 do, 3 and 8 do not.
bool UIAdsManager::OffersTryWeapon(int displayedLevel) {
    if (displayedLevel < TRY_WEAPON_FROM) return false;
    return displayedLevel % 2 == 1 || std::ranges::find(CHECKPOINTS, displayedLevel) != CHECKPOINTS.end();
}

// Picks the listed early levels, then all from 11: 8 asks for one, while 5 and 10 do not.
bool UIAdsManager::InterstitialAfter(int storedLevel) {
    return storedLevel >= INTERSTITIAL_EVERY_FROM || std::ranges::find(AdsInterEndLevel, storedLevel) != AdsInterEndLevel.end();
}

void UIAdsManager::OnStartGameLevel() {
    const int stored = PlayerSave::CurrentGameLevel();
    // Below stored level 2 neither the bonus nor the weapon offer is touched.
    if (stored < BONUS_FROM_STORED) return;
    if (UIEndLevelBonus* bonus = uiEndLevelBonus.Get()) bonus->Close();
    // The displayed level is one above the stored one: stored 4 is tested as level 5 and gets the
    // offer, stored 5 is tested as 6 and does not.
    if (OffersTryWeapon(stored + 1))
        if (UITryWeapon* offer = uiTryWeapon.Get()) offer->Show();
}

void UIAdsManager::OnEndGameLevelData() {
    // Comes before the level checks, so a weapon trial ends with the level whatever else is shown.
    if (UITryWeapon* offer = uiTryWeapon.Get()) offer->EndTrying();
    const int stored = PlayerSave::CurrentGameLevel();
    if (stored >= BONUS_FROM_STORED)
        if (UIEndLevelBonus* bonus = uiEndLevelBonus.Get()) bonus->Show();
    if (!InterstitialAfter(stored)) return;
    // Counts requests, not ads seen: it rises even when there is no facade to ask.
    ++interstitialsAsked;
    if (Korvane::Ads::Advertisements* ads = Korvane::Ads::Advertisements::Instance())
        ads->ShowInterstitial(nullptr, INTERSTITIAL_PLACEMENT, true, true);
}

void UIAdsManager::OnPopUpBonusGold() {
    if (UIAdsAddBonus* offer = uiAdsBonusGold.Get()) offer->Show();
}

void UIAdsManager::PopUpNotEnoughDiamond() {
    if (UINotEnoughCurrency* offer = uiNotEnoughDiamond.Get()) offer->Show();
}

void UIAdsManager::PopUpFloatingGold() {
    // Strictly above, so stored level 6 is the first with floating gold; diamonds start at 5.
    if (PlayerSave::CurrentGameLevel() > FLOATING_GOLD_ABOVE)
        PopUpFloatingBonus(uiFloatingBonusGold.Get(), uiFloatingBonusDiamond.Get());
}

void UIAdsManager::PopUpFloatingDiamond() {
    if (PlayerSave::CurrentGameLevel() > FLOATING_DIAMOND_ABOVE)
        PopUpFloatingBonus(uiFloatingBonusDiamond.Get(), uiFloatingBonusGold.Get());
}

void UIAdsManager::PopUpFloatingBonus(UIFloatingBonus* show, const UIFloatingBonus* other) {
    // Refusals come before the cooldown is renewed, so a request blocked by the other bonus costs
    // no waiting time.
    if (!show || (other && other->IsShown())) return;
    const float now = GameTime();
    if (now < readyTime) return;
    // Both bonuses share this time: after one shows at 12 seconds, requests are refused until 22.
    readyTime = now + COOLDOWN;
    show->Show();
}

float UIAdsManager::GameTime() { return static_cast<float>(engine::Engine::Current().GetClock().Time()); }

void UIAdsManager::AskReward(const std::string& placement, std::function<void()> onReward) {
    Korvane::Ads::Advertisements* ads = Korvane::Ads::Advertisements::Instance();
    // Without a facade the request is dropped and onReward is not called.
    if (!ads) return;
    // The facade calls back only when the reward was earned; its flag says nothing more.
    ads->ShowRewardedVideo(
        [reward = std::move(onReward)](bool) {
            if (reward) reward();
        },
        placement);
}

void UIAdsManager::Grant(CurrencyType currency, int amount, const std::string& position) {
    // Zero or negative amounts neither change the save nor reach the log.
    if (amount <= 0) return;
    if (currency == CurrencyType::Gold) {
        PlayerSave::SetGold(PlayerSave::Gold() + amount);
        AnalyticsManager::LogEventGoldEarn(amount, position);
    } else {
        // Whatever is not Gold is paid as diamonds, and CurrencyName draws the same line for
        // placement names.
        PlayerSave::SetDiamond(PlayerSave::Diamond() + amount);
        AnalyticsManager::LogEventDiamondEarn(amount, position);
    }
}

const char* UIAdsManager::CurrencyName(CurrencyType currency) {
    return currency == CurrencyType::Gold ? "Gold" : "Diamond";
}

/*
 * Turns the HUD's reward offers into JSON for two console commands, one that reads them and one
 * that first shows an offer. Both fetch the manager through one helper, which writes an error and
 * makes the command fail when the scene has none. The state is then gathered offer by offer: a
 * builder for the kind starts from the shared entry and adds its own keys. The builders take the
 * offers by const reference and only read them.
 */
#include "ui/OfferCommands.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/UIAdsManager.h"

namespace holdout {
namespace {

// The fields every offer shares; the button by path, for `click`.
Json Entry(const engine::Component& offer, const std::string& placement, bool shown, const engine::Button* button) {
    Json j;
    j["name"] = offer.GetGameObject().Path();
    j["placement"] = placement;
    j["shown"] = shown;
    // A missing button gives null and keeps the key in the answer.
    j["button"] = button ? Json(button->GetGameObject().Path()) : Json(nullptr);
    return j;
}

// Also serves the not-enough-diamond offer, which State passes here as a UIAdsAddBonus.
Json CurrencyOffer(const UIAdsAddBonus& o) {
    Json j = Entry(o, o.Placement(), o.IsShown(), o.earnBonusBtn.Get());
    j["currency"] = UIAdsManager::CurrencyName(o.currencyType);
    j["amount"] = o.bonusAmount;
    // Null keeps the key in line with the timed offers.
    j["countdown"] = nullptr;
    j["granted"] = o.Granted();
    const engine::Button* noThanks = o.noThanksBtn.Get();
    // True only when the button exists and it and its parents are active.
    j["noThanks"] = noThanks && noThanks->GetGameObject().ActiveInHierarchy();
    return j;
}

Json Floating(const UIFloatingBonus& o) {
    Json j = Entry(o, o.Placement(), o.IsShown(), o.bonusBtn.Get());
    j["currency"] = UIAdsManager::CurrencyName(o.currencyType);
    j["amount"] = o.bonusAmount;
    j["minAmount"] = o.minBonusAmount;
    j["maxAmount"] = o.maxBonusAmount;
    // The seconds left are the unflown share of the flight: a progress of 0.25 leaves 0.75 of
    // FLIGHT_SECONDS. A hidden bonus gives null.
    j["countdown"] = o.IsShown() ? Json((1.0f - o.FlightProgress()) * UIFloatingBonus::FLIGHT_SECONDS) : Json(nullptr);
    j["granted"] = o.Granted();
    j["position"] = {o.newPos.x, o.newPos.y};
    return j;
}

Json EndLevel(const UIEndLevelBonus& o) {
    Json j = Entry(o, UIEndLevelBonus::PLACEMENT, o.IsShown(), o.bonusBtn.Get());
    j["currency"] = "Gold";
    j["amount"] = o.OfferedGold();
    j["countdown"] = o.IsShown() ? Json(o.Remaining()) : Json(nullptr);
    j["granted"] = o.Granted();
    return j;
}

Json Try(const UITryWeapon& o) {
    Json j = Entry(o, UITryWeapon::PLACEMENT, o.IsShown(), o.tryWeaponBtn.Get());
    j["countdown"] = o.IsShown() ? Json(o.Remaining()) : Json(nullptr);
    // A negative id means no weapon is picked and is reported as null; id 0 is still reported as a
    // number.
    j["weapon"] = o.randomWeaponID >= 0 ? Json(o.randomWeaponID) : Json(nullptr);
    j["trying"] = o.isTryingWeapon;
    j["previousWeapon"] = o.currentUsingWeaponID;
    Json choices = Json::array();
    // Reads through each pointer unchecked, so the list must hold no null.
    for (const WeaponLocalData* w : o.weaponsUnlockable) choices.push_back(w->id);
    j["choices"] = std::move(choices);
    return j;
}

// What `offers show` asks for, as the game's own triggers do (their level and cooldown rules apply).
void ShowOffer(UIAdsManager& m, const std::string& name) {
    // The names must match the choices registered for `offers show`. A name that fits no branch,
    // or an offer whose reference is empty, does nothing.
    if (name == "freeGold") {
        if (UIAdsAddBonus* o = m.uiAdsBonusGold.Get()) o->Show();
    } else if (name == "notEnoughDiamond") {
        m.PopUpNotEnoughDiamond();
    } else if (name == "floatingGold") {
        m.PopUpFloatingGold();
    } else if (name == "floatingDiamond") {
        m.PopUpFloatingDiamond();
    } else if (name == "endLevelBonus") {
        if (UIEndLevelBonus* o = m.uiEndLevelBonus.Get()) o->Show();
    } else if (name == "tryWeapon") {
        if (UITryWeapon* o = m.uiTryWeapon.Get()) o->Show();
    }
}

void State(const UIAdsManager& m, Json& r) {
    Json offers = Json::object();
    // An offer that does not exist is left out of the object, not listed as null.
    if (const UIAdsAddBonus* o = m.uiAdsBonusGold.Get()) offers["freeGold"] = CurrencyOffer(*o);
    if (const UINotEnoughCurrency* o = m.uiNotEnoughDiamond.Get()) offers["notEnoughDiamond"] = CurrencyOffer(*o);
    if (const UIEndLevelBonus* o = m.uiEndLevelBonus.Get()) offers["endLevelBonus"] = EndLevel(*o);
    if (const UIFloatingBonus* o = m.uiFloatingBonusGold.Get()) offers["floatingGold"] = Floating(*o);
    if (const UIFloatingBonus* o = m.uiFloatingBonusDiamond.Get()) offers["floatingDiamond"] = Floating(*o);
    if (const UITryWeapon* o = m.uiTryWeapon.Get()) offers["tryWeapon"] = Try(*o);
    r["offers"] = std::move(offers);
    r["gameTime"] = UIAdsManager::GameTime();
    r["readyTime"] = m.readyTime;
    r["interstitialsAsked"] = m.InterstitialsAsked();
    r["interstitialPlacement"] = UIAdsManager::INTERSTITIAL_PLACEMENT;
}

UIAdsManager* Manager(Json& r) {
    // Existence is tested first, so Instance is called only when there is a manager.
    if (UIAdsManager::IsExist()) return UIAdsManager::Instance();
    r["error"] = "no reward offers in this scene";
    return nullptr;
}

}  // namespace

void RegisterOfferCommands(Console& console) {
    console.Register({"offers", {}, "the reward offers (placement, shown, countdown, amount, granted, button), "
                                    "try-weapon state, floating cooldown, interstitials asked",
                      [](const CommandArgs&, Json& r) {
                          const UIAdsManager* m = Manager(r);
                          if (m) State(*m, r);
                          return m != nullptr;
                      }});
    console.Register({"offers show",
                      {Arg::Choice("offer", {"freeGold", "notEnoughDiamond", "floatingGold", "floatingDiamond",
                                             "endLevelBonus", "tryWeapon"})},
                      "shows an offer as its trigger in the game does (the floating bonuses keep their level and "
                      "cooldown rules); answers the offers' state",
                      [](const CommandArgs& a, Json& r) {
                          UIAdsManager* m = Manager(r);
                          if (!m) return false;
                          ShowOffer(*m, a.Text(0));
                          // Taken after ShowOffer, so the answer holds the result. A floating
                          // bonus held back by its rules still returns true here; `shown` tells
                          // the difference.
                          State(*m, r);
                          return true;
                      }});
}

}  // namespace holdout

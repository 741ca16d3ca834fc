/*
 * Builds the six reward offers of the HUD and hands them to one manager component. The two modal
 * offers come from the caller's modal maker and get their contents from a shared template. The
 * end-of-level bonus, the try-weapon offer and the two floating bonuses are built under the root,
 * each with a canvas of its own at the given sorting order, and are switched off at the end of
 * their builder. Each builder adds the offer's component, fills its references to labels, buttons
 * and bars, and returns it for Build to store in the manager's matching field.
 */
#include "ui/OffersPrefab.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "kit/InterfaceKit.h"
#include "kit/PopScale.h"
#include "ui/UIAdsManager.h"

using engine::Color;
using Box = InterfaceKit::Box;
using Kit = InterfaceKit;

namespace {

// Scene values of the offers.
constexpr int FREE_GOLD = 200;
constexpr int NOT_ENOUGH_DIAMONDS = 20;
// Bounds copied to the bonus as they are; no amount is chosen while building.
constexpr int FLOATING_GOLD_MIN = 50, FLOATING_GOLD_MAX = 150;
constexpr int FLOATING_DIAMOND_MIN = 5, FLOATING_DIAMOND_MAX = 15;

constexpr Color GREEN = Color::Hex(0x2EB85C);
constexpr Color GREY = Color(0.4f, 0.4f, 0.45f, 1);
constexpr Color BACK = Color(0.1f, 0.12f, 0.16f, 0.92f);
constexpr Color GOLD = Color::Hex(0xFFD23F);
constexpr Color GEM = Color::Hex(0x5AC8FA);

// An element drawn and hit over the HUD; shown, its canvas is enabled after the HUD's, so it
// lies above it.
engine::Image* Overlay(const char* name, engine::Transform& root, const Box& box, int sortingOrder) {
    engine::Image* panel = Kit::MakePanel(name, root, box, BACK);
    auto* layer = panel->GetGameObject().AddComponent<engine::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = sortingOrder;
    return panel;
}

// The component sits on `element`, while `hides` goes into its `go` field: a modal passes its body
// and its root, the other callers pass one object twice. By default the pop ignores the time
// scale, so it still runs while the game is paused; only the floating bonuses ask for game time.
PopScale* Pop(engine::GameObject& element, engine::GameObject& hides, bool gameTime = false) {
    auto* pop = element.AddComponent<PopScale>();
    pop->go = &hides;
    pop->ignoreTimescale = !gameTime;
    return pop;
}

// Offer must have the fields set below, which lets one body build both the free-gold and the
// not-enough-diamond component. The modal is not hidden here, because the maker returns it hidden.
template <typename Offer>
Offer* CurrencyOffer(const OffersPrefab::ModalMaker& makeModal, const char* name, const char* title,
                     CurrencyType currency, int amount) {
    engine::GameObject* modal = makeModal(name, title, {440, 440});
    // The first child is read unchecked: a maker that returns a root without children breaks this
    // line.
    engine::Transform& body = *modal->GetTransform().Children()[0];
    const bool gold = currency == CurrencyType::Gold;
    auto* offer = modal->AddComponent<Offer>();
    offer->currencyType = currency;
    offer->bonusAmount = amount;
    offer->popScale = Pop(body.GetGameObject(), *modal);
    offer->textDesc = Kit::MakeLabel("Text", body, Box::At({0.5f, 0.5f}, {0, 70}, {380, 80}), "", Kit::Label(28));
    Kit::MakeImage("Icon", body, Box::At({0.5f, 0.5f}, {-70, -10}, {56, 56}), gold ? Kit::ICON_COIN : Kit::ICON_DIAMOND,
                   gold ? GOLD : GEM);
    offer->bonusAmountText =
        Kit::MakeLabel("Amount", body, Box::At({0.5f, 0.5f}, {30, -10}, {160, 60}), "", Kit::Label(44, gold ? GOLD : GEM));
    // Measured from the bottom edge, Earn covers 98 to 182 and NoThanks 18 to 82, which leaves 16
    // units between them.
    offer->earnBonusBtn =
        Kit::MakeButton("Earn", body, Box::At({0.5f, 0}, {0, 140}, {300, 84}), "Claim", Kit::Look(GREEN, 34, Kit::ICON_VIDEO)).button;
    offer->noThanksBtn =
        Kit::MakeButton("NoThanks", body, Box::At({0.5f, 0}, {0, 50}, {240, 64}), "No thanks", Kit::Look(GREY, 28)).button;
    return offer;
}

// Returns the component on the button, which is the element that pops, moves and is switched off.
// The lane and its two points stay active. The button and both points hang under the lane with the
// same anchor, so their positions can be compared directly.
UIFloatingBonus* Floating(engine::Transform& root, const char* name, CurrencyType currency, int minAmount,
                          int maxAmount, float height, int sortingOrder) {
    // The lane across the screen; the two reference points lie just outside its edges.
    engine::GameObject* lane = Kit::MakeElement(std::string(name) + "Lane", root, Box::At({0.5f, 0.5f}, {0, height}, {540, 260}));
    // The lane's half width is 270 and the button's is 60, so at -330 the button's inner edge just
    // touches the lane's edge from outside; 330 mirrors it. A wider button or lane needs new
    // points.
    engine::GameObject* from = Kit::MakeElement("Start", lane->GetTransform(), Box::At({0.5f, 0.5f}, {-330, 0}, {10, 10}));
    engine::GameObject* to = Kit::MakeElement("End", lane->GetTransform(), Box::At({0.5f, 0.5f}, {330, 0}, {10, 10}));
    const bool gold = currency == CurrencyType::Gold;
    Kit::ButtonParts button = Kit::MakeButton(name, lane->GetTransform(), Box::At({0.5f, 0.5f}, {-330, 0}, {120, 120}), "",
                                              Kit::Look(gold ? Color::Hex(0xFF8A00) : Color::Hex(0x6C4AB6), 20));
    engine::GameObject& element = button.button->GetGameObject();
    auto* layer = element.AddComponent<engine::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = sortingOrder;
    Kit::MakeImage("Icon", element.GetTransform(), Box::At({0.5f, 0.5f}, {0, 18}, {56, 56}),
                   gold ? Kit::ICON_COIN : Kit::ICON_DIAMOND, gold ? GOLD : GEM);
    Kit::MakeImage("Video", element.GetTransform(), Box::At({1, 1}, {-16, -16}, {30, 30}), Kit::ICON_VIDEO);
    auto* bonus = element.AddComponent<UIFloatingBonus>();
    bonus->popScale = Pop(element, element, true);
    bonus->currencyType = currency;
    bonus->rectTransform = &engine::RequireRectTransform(element);
    bonus->startPos = &engine::RequireRectTransform(*from);
    bonus->endPos = &engine::RequireRectTransform(*to);
    bonus->bonusBtn = button.button;
    bonus->amountText = Kit::MakeLabel("Amount", element.GetTransform(), Box::At({0.5f, 0}, {0, 24}, {120, 36}), "", Kit::Label(26));
    bonus->minBonusAmount = minAmount;
    bonus->maxBonusAmount = maxAmount;
    element.SetActive(false);
    return bonus;
}

UIEndLevelBonus* EndLevelBonus(engine::Transform& root, int sortingOrder) {
    engine::Image* panel = Overlay("EndLevelBonus", root, Box::At({0.5f, 0.5f}, {0, 160}, {420, 230}), sortingOrder);
    engine::Transform& body = panel->GetTransform();
    auto* bonus = panel->GetGameObject().AddComponent<UIEndLevelBonus>();
    bonus->popScale = Pop(panel->GetGameObject(), panel->GetGameObject());
    Kit::MakeLabel("Title", body, Box::At({0.5f, 1}, {0, -32}, {380, 44}), "Double your gold", Kit::Label(32));
    Kit::MakeImage("Icon", body, Box::At({0.5f, 0.5f}, {-60, 10}, {48, 48}), Kit::ICON_COIN, GOLD);
    bonus->goldBonusText = Kit::MakeLabel("Amount", body, Box::At({0.5f, 0.5f}, {30, 10}, {150, 56}), "", Kit::Label(40, GOLD));
    Kit::FillBarStyle bar;
    // The kit's own animation is off; the offer gets the bare fill image through barFill.
    bar.animated = false;
    bonus->barFill = Kit::MakeFillBar("Bar", body, Box::At({0.5f, 0}, {0, 96}, {320, 16}), bar).fill;
    bonus->bonusBtn =
        Kit::MakeButton("Bonus", body, Box::At({0.5f, 0}, {0, 46}, {260, 64}), "x2", Kit::Look(GREEN, 30, Kit::ICON_VIDEO)).button;
    panel->GetGameObject().SetActive(false);
    return bonus;
}

UITryWeapon* TryWeapon(engine::Transform& root, int sortingOrder) {
    // Anchored to the right edge: a centre at -105 and a width of 190 put it from -200 to -10, a
    // margin of 10 units.
    engine::Image* panel = Overlay("TryWeapon", root, Box::At({1, 0.5f}, {-105, -10}, {190, 270}), sortingOrder);
    engine::Transform& body = panel->GetTransform();
    // Unlike the other offers, this one gets no PopScale.
    auto* offer = panel->GetGameObject().AddComponent<UITryWeapon>();
    Kit::MakeLabel("Title", body, Box::At({0.5f, 1}, {0, -26}, {170, 36}), "Try it!", Kit::Label(28));
    // Tinted as the inventory tints the weapon's picture.
    offer->weaponIcon =
        Kit::MakeImage("Weapon", body, Box::At({0.5f, 0.5f}, {0, 40}, {90, 90}), Kit::ICON_STAR, Color::Hex(0x8FA3C8));
    offer->weaponName = Kit::MakeLabel("Name", body, Box::At({0.5f, 0.5f}, {0, -22}, {180, 30}), "", Kit::Label(22));
    Kit::FillBarStyle bar;
    bar.animated = false;
    offer->imageFill = Kit::MakeFillBar("Bar", body, Box::At({0.5f, 0}, {0, 88}, {150, 14}), bar).fill;
    offer->tryWeaponBtn =
        Kit::MakeButton("Try", body, Box::At({0.5f, 0}, {0, 42}, {160, 60}), "Try", Kit::Look(GREEN, 28, Kit::ICON_VIDEO)).button;
    panel->GetGameObject().SetActive(false);
    return offer;
}

}  // namespace

UIAdsManager* OffersPrefab::Build(engine::Transform& root, int sortingOrder, const ModalMaker& makeModal) {
    // The manager has an active element of its own, so switching an offer off does not disable it.
    engine::GameObject* managerObject = Kit::MakeElement("Offers", root, Box::Fill());
    auto* manager = managerObject->AddComponent<UIAdsManager>();
    manager->uiAdsBonusGold = CurrencyOffer<UIAdsAddBonus>(makeModal, "FreeGold", "Free gold", CurrencyType::Gold, FREE_GOLD);
    manager->uiNotEnoughDiamond = CurrencyOffer<UINotEnoughCurrency>(makeModal, "NotEnoughDiamond", "Not enough diamonds",
                                                                     CurrencyType::Diamond, NOT_ENOUGH_DIAMONDS);
    manager->uiEndLevelBonus = EndLevelBonus(root, sortingOrder);
    // Both floating lanes get height 60 and so lie in the same place.
    manager->uiFloatingBonusDiamond =
        Floating(root, "FloatingDiamond", CurrencyType::Diamond, FLOATING_DIAMOND_MIN, FLOATING_DIAMOND_MAX, 60, sortingOrder);
    manager->uiFloatingBonusGold =
        Floating(root, "FloatingGold", CurrencyType::Gold, FLOATING_GOLD_MIN, FLOATING_GOLD_MAX, 60, sortingOrder);
    manager->uiTryWeapon = TryWeapon(root, sortingOrder);
    return manager;
}

/*
 * Keeps the button's icon and price in step with the diamond balance and turns a tap into a
 * rebuild. UIResponse redraws from the save at Start, on later enables and on a DiamondChange
 * heard while active. A tap passes the cost and the video's availability to a shared helper, whose
 * callback reaches Rebuild.
 */
#include "ui/RebuildAllBarrier.h"


#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "foundation/GameEvents.h"
#include "kit/UIUtilities.h"
#include "services/Advertisements.h"

void RebuildAllBarrier::Start() {
    Observer::Instance().AddObserver(EventID::DiamondChange,
                                     CallbackObserverParam::Bind(this, &RebuildAllBarrier::OnDiamondChange));
    if (engine::Button* b = rebuildBtn.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &RebuildAllBarrier::OnClick));
    started = true;
    UIResponse();
}

void RebuildAllBarrier::OnEnable() {
    // Does nothing until Start has run, which draws first; later enables catch up on diamond
    // changes skipped while inactive.
    if (started) UIResponse();
}

int RebuildAllBarrier::Cost() const {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    // Read afresh at each call because the price follows the barrier level; with no database the
    // cost is 0.
    return db ? db->barrierData.RebuildAllCostAt(PlayerSave::BarrierLevel()) : 0;
}

void RebuildAllBarrier::UIResponse() {
    const int cost = Cost();
    if (PlayerSave::Diamond() >= cost) {
        if (engine::Image* i = iconCurrency.Get()) i->SetSprite(icon[0]);
        if (engine::Text* t = rebuildCost.Get()) Tamsk::UIUtilities::EnoughDiamondTextResponse(cost, *t);
    } else if (Tamsk::Utilities::IsPassBasicTutorial()) {
        if (engine::Image* i = iconCurrency.Get()) i->SetSprite(icon[1]);
        if (engine::Text* t = rebuildCost.Get()) {
            t->SetText("Ads");
            t->SetColor(engine::Color::White());
        }
    }
}

void RebuildAllBarrier::OnDiamondChange(EventData) {
    if (IsActiveAndEnabled()) UIResponse();
}

void RebuildAllBarrier::OnClick() {
    engine::Button* b = rebuildBtn.Get();
    if (!b) return;
    Korvane::Ads::Advertisements* ads = Korvane::Ads::Advertisements::Instance();
    const bool video = ads && ads->IsRewardVideoAvailable();
    // The callback may run after the button is gone, so it holds a Ref and checks it before
    // rebuilding.
    engine::Ref<RebuildAllBarrier> self(this);
    Tamsk::UIUtilities::InteractableBtnDiamondResponse(
        b->GetTransform(), Cost(), video,
        [self] {
            if (RebuildAllBarrier* r = self.Get()) r->Rebuild();
        },
        "Rebuild_Barrier");
}

void RebuildAllBarrier::Rebuild() {
    Raise<EventID::RebuildAllBarrier>();
    GetGameObject().SetActive(false);
}

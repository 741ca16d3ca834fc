/*
 * Hands the stored gold total to the inherited counter, at once on start and rolling after each
 * change.
 */
#include "base/GoldTextCount.h"

#include "data/PlayerSave.h"

void GoldTextCount::Start() {
    SetTargetValue(PlayerSave::Gold(), true);
    Observer::Instance().AddObserver(EventID::GoldChange,
                                     CallbackObserverParam::Bind(this, &GoldTextCount::OnGoldChange));
}

void GoldTextCount::OnGoldChange(EventData) { SetTargetValue(PlayerSave::Gold(), false); }

/*
 * Feeds the stored diamond total to the inherited counter; passing true sets it at once, false
 * lets it roll.
 */
#include "base/DiamondTextCount.h"

#include "data/PlayerSave.h"

void DiamondTextCount::Start() {
    SetTargetValue(PlayerSave::Diamond(), true);
    Observer::Instance().AddObserver(EventID::DiamondChange,
                                     CallbackObserverParam::Bind(this, &DiamondTextCount::OnDiamondChange));
}

void DiamondTextCount::OnDiamondChange(EventData) { SetTargetValue(PlayerSave::Diamond(), false); }

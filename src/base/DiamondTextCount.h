#pragma once
// The HUD's diamond counter: shows the stored diamond at once when it starts, then rolls to the
// stored total on every DiamondChange (read back from the store, not from the event).
// Bus: hears DiamondChange (parameter form). Clock: real time (the roll).
#include "base/UITextCountAnimation.h"
#include "foundation/Observer.h"

class DiamondTextCount : public UITextCountAnimation {
public:
    void Start() override;

private:
    void OnDiamondChange(EventData data);
};

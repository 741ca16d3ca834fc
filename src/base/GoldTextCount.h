#pragma once
// The HUD's gold counter: shows the stored gold at once when it starts, then rolls to the
// stored total on every GoldChange (read back from the store, not from the event).
// Bus: hears GoldChange (parameter form). Clock: real time (the roll).
#include "base/UITextCountAnimation.h"
#include "foundation/Observer.h"

class GoldTextCount : public UITextCountAnimation {
public:
    void Start() override;

private:
    void OnGoldChange(EventData data);
};

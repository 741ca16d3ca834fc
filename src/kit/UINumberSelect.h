#pragma once
// A number picker over 0..maxIndex-1 that wraps both ways and shows current + 1; OnSelect
// reports the pick through onSelectNumber. With maxIndex 0 (or less) nothing wraps.
// No bus events; no clock.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class UINumberSelect : public engine::Component {
public:
    int maxIndex = 0;
    engine::Ref<engine::Text> numberText;
    engine::Event<int> onSelectNumber;
    int current = 0;

    void IncNumber();
    void DecNumber();
    void ChangeNumber(int x);
    void OnSelect();
    void RefreshNumberText();

protected:
    void Start() override;

private:
    int Wrap(int value) const;
};

#pragma once
// An on/off switch. A click flips it when interactable; onValueChanged reports every change
// made with SetIsOn. Its `graphic` (a check mark) is enabled exactly while it is on. In a
// group, switching one on switches the others off; the last one on stays on unless the
// group allows all off.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn = true;
    Ref<ToggleGroup> group;
};

}  // namespace engine

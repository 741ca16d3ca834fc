#pragma once
// At most one of its toggles is on (tabs).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    Toggle* FirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // `toggle` went on: the others go off.
    void NotifyOn(Toggle& toggle, bool notify);
    bool MayTurnOff(const Toggle& toggle) const;

    std::vector<Ref<Toggle>> toggles;
};

}  // namespace engine

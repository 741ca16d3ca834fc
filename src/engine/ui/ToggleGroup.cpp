/*
 * Keeps at most one registered toggle on by switching the others off whenever one turns on or
 * joins while on. It works on weakly assumed entries: each reference is checked before use.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle& t) {
    for (const auto& r : toggles)
        if (r == &t) return;
    toggles.emplace_back(&t);
    if (t.IsOn()) NotifyOn(t, true);
}

void ToggleGroup::Unregister(Toggle& t) {
    // Entries whose toggle is gone are swept out here as well.
    std::erase_if(toggles, [&t](const Ref<Toggle>& r) { return r == &t || !r; });
}

void ToggleGroup::NotifyOn(Toggle& on, bool notify) {
    // A copy: listeners may regroup toggles.
    const std::vector<Ref<Toggle>> list = toggles;
    for (const auto& r : list) {
        Toggle* t = r.Get();
        if (!t || t == &on || !t->IsOn()) continue;
        // Written directly, since Set would ask MayTurnOff and be refused when allowSwitchOff is
        // false.
        t->isOn = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::MayTurnOff(const Toggle&) const { return allowSwitchOff; }

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (const auto& r : toggles)
        if (Toggle* t = r.Get(); t && t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool saved = allowSwitchOff;
    // Lifted for the loop so that Set accepts switching off the last one, then restored.
    allowSwitchOff = true;
    const std::vector<Ref<Toggle>> list = toggles;
    for (const auto& r : list)
        if (Toggle* t = r.Get()) t->Set(false, notify);
    allowSwitchOff = saved;
}

}  // namespace engine

#pragma once
// A button: a click (press and release on it) raises onClick when it is interactable.
// A non-interactable button still blocks the pointer; it just does nothing.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // As a click; false when not interactable.
    bool Press();
};

}  // namespace engine

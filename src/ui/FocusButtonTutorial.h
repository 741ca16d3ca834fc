#pragma once
// A focus mask that waits for one press of a button: shown, it waits frame by frame for a
// press made while it waits (presses before do not count), then hides.
// Bus: none. Clock: one check per frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
}

class FocusButtonTutorial : public engine::Component {
public:
    engine::Ref<engine::Button> focusButton;  // by default the button on the same object
    bool clicked = false;

    void Awake() override;
    void OnDestroy() override;

    // Shows the mask (this object), waits, hides it. Hosted by a component that stays active.
    engine::Routine ShowAndWaitButtonClicked();
    engine::Routine WaitButtonClicked();

private:
    void OnClicked();
};

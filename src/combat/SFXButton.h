#pragma once
// Plays its sound (replay allowed) at every click of its button. No bus events.
#include "combat/AudioType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class SFXButton : public engine::Component {
public:
    AudioType audioType = AudioType::Click;
    engine::Ref<engine::Button> btn;

    void Awake() override;

private:
    void OnClick();
};

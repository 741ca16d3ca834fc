#pragma once
// Plays its sound (replay allowed) at every change of its toggle, on or off. No bus events.
#include "combat/AudioType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

class SFXToggle : public engine::Component {
public:
    AudioType audioType = AudioType::Click;
    engine::Ref<engine::Toggle> toggle;

    void Awake() override;

private:
    void OnValueChanged(bool isOn);
};

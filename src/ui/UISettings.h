#pragma once
// The in-game settings: the settings button shows the panel; the sound toggle stores "Sound On"
// and sets the global audio volume to 1 or 0, the vibration toggle stores "Vibration On" and
// switches haptic feedback. Both are applied from the store when it starts.
// No bus events.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

class UISettings : public engine::Component {
public:
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> vibrationToggle;

    void Awake() override;
    void Start() override;

    void SetSoundToggle(bool value);
    void SetVibrationToggle(bool value);

private:
    void ShowPanel();
};

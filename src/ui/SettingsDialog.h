#pragma once
// The settings dialog: sound and vibration switches stored under "SOUND_ON" and
// "VIBRATION_ON" (flushed at each change) and obeyed at once (listener volume, haptics).
// Separate from the HUD's own settings panel and its keys. Loaded on first use.
// No bus events.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "ui/BaseDialog.h"

namespace Korvane {

class SettingsDialog : public BaseDialog {
public:
    static inline engine::Ref<SettingsDialog> instance;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> vibrationToggle;
    engine::Ref<engine::GameObject> soundToggleOffGraphic;
    engine::Ref<engine::GameObject> soundToggleOnGraphic;
    engine::Ref<engine::GameObject> vibrationToggleOffGraphic;
    engine::Ref<engine::GameObject> vibrationToggleOnGraphic;

    // The single instance, loaded from its template on first use (returned as it is).
    static SettingsDialog* Setup();

    static bool SoundOn();
    static bool VibrationOn();
    void SetSoundToggle(bool value);
    void SetVibrationToggle(bool value);

    void Start() override;
    void OnStart() override;
};

}  // namespace Korvane

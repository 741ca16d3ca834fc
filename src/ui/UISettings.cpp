/*
 * Keeps two toggles, the player's store and the audio and haptics systems in step. Waking fills
 * the toggles from the store and wires them; starting pushes the stored values through the same
 * setters that a player's change uses.
 */
#include "ui/UISettings.h"

#include "data/PlayerSave.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"

void UISettings::Awake() {
    if (engine::Button* b = settingsButton.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UISettings::ShowPanel));
    if (engine::Toggle* t = soundToggle.Get()) {
        // Set without notifying, so showing the stored value is not taken for a change made by the
        // player.
        t->SetIsOnWithoutNotify(PlayerSave::SoundOnPanel());
        t->onValueChanged.AddListener(engine::Event<bool>::Listener::Bind(this, &UISettings::SetSoundToggle));
    }
    if (engine::Toggle* t = vibrationToggle.Get()) {
        t->SetIsOnWithoutNotify(PlayerSave::VibrationOnPanel());
        t->onValueChanged.AddListener(engine::Event<bool>::Listener::Bind(this, &UISettings::SetVibrationToggle));
    }
}

// Filling the toggles raised no event, so the setters are called here to make the stored values
// take effect. This also works when a toggle reference is empty.
void UISettings::Start() {
    SetSoundToggle(PlayerSave::SoundOnPanel());
    SetVibrationToggle(PlayerSave::VibrationOnPanel());
}

void UISettings::ShowPanel() {
    if (engine::GameObject* panel = settingsPanel.Get()) panel->SetActive(true);
}

// Stores the choice before applying it; muting sets the listener volume to 0 and does not stop the
// sounds themselves.
void UISettings::SetSoundToggle(bool value) {
    PlayerSave::SetSoundOnPanel(value);
    engine::Engine::Current().GetSubsystem<engine::AudioSystem>().SetListenerVolume(value ? 1.0f : 0.0f);
}

void UISettings::SetVibrationToggle(bool value) {
    PlayerSave::SetVibrationOnPanel(value);
    engine::Haptics::SetActive(value);
}

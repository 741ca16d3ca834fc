/*
 * Applies the two switches through one setter each, used both by a tap and by OnStart. A setter
 * saves the value, moves the toggle, swaps the on and off graphics and then drives the device.
 * Start connects the toggles to the setters, while OnStart pushes the stored values through them
 * so that picture, sound and haptics agree with the save.
 */
#include "ui/SettingsDialog.h"

#include "data/PlayerSave.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "ui/DialogPrefabs.h"
#include "ui/PathTemplates.h"

namespace Korvane {
namespace {

void ShowOne(const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off, bool value) {
    if (engine::GameObject* o = on.Get()) o->SetActive(value);
    if (engine::GameObject* o = off.Get()) o->SetActive(!value);
}

}  // namespace

SettingsDialog* SettingsDialog::Setup() {
    // A live dialog is reused; the template is loaded again only when the Ref is empty.
    if (!instance) instance = DialogPrefabs::Load<SettingsDialog>(PathTemplates::SETTING_DIALOG);
    return instance.Get();
}

bool SettingsDialog::SoundOn() { return PlayerSave::SoundOn(); }
bool SettingsDialog::VibrationOn() { return PlayerSave::VibrationOn(); }

void SettingsDialog::Start() {
    if (engine::Toggle* t = soundToggle.Get())
        t->onValueChanged.AddListener(engine::Event<bool>::Listener::Bind(this, &SettingsDialog::SetSoundToggle));
    if (engine::Toggle* t = vibrationToggle.Get())
        t->onValueChanged.AddListener(engine::Event<bool>::Listener::Bind(this, &SettingsDialog::SetVibrationToggle));
}

void SettingsDialog::OnStart() {
    BaseDialog::OnStart();
    SetSoundToggle(SoundOn());
    SetVibrationToggle(VibrationOn());
}

void SettingsDialog::SetSoundToggle(bool value) {
    // Saved first, because the graphics below are chosen by reading the store back through
    // SoundOn.
    PlayerSave::SetSoundOn(value);
    // The switch follows the store, so a tap always flips what the player sees.
    if (engine::Toggle* t = soundToggle.Get()) t->SetIsOnWithoutNotify(value);
    ShowOne(soundToggleOnGraphic, soundToggleOffGraphic, SoundOn());
    engine::Engine::Current().GetSubsystem<engine::AudioSystem>().SetListenerVolume(value ? 1.0f : 0.0f);
}

void SettingsDialog::SetVibrationToggle(bool value) {
    PlayerSave::SetVibrationOn(value);
    // Moving the toggle with notification would call this setter again through the listener added
    // in Start.
    if (engine::Toggle* t = vibrationToggle.Get()) t->SetIsOnWithoutNotify(value);
    ShowOne(vibrationToggleOnGraphic, vibrationToggleOffGraphic, VibrationOn());
    engine::Haptics::SetActive(value);
}

}  // namespace Korvane

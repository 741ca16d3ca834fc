/*
 * Subscribes on waking and ignores the new value, so both directions sound alike; without an
 * AudioManager the change is silent.
 */
#include "combat/SFXToggle.h"

#include "combat/AudioManager.h"

void SFXToggle::Awake() {
    if (engine::Toggle* t = toggle.Get())
        t->onValueChanged.AddListener(engine::Event<bool>::Listener::Bind(this, &SFXToggle::OnValueChanged));
}

void SFXToggle::OnValueChanged(bool) {
    if (AudioManager* manager = AudioManager::Instance()) manager->PlayAudio(audioType, 0.0f, false, true);
}

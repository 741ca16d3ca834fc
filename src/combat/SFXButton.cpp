/*
 * Subscribes to the button on waking and looks the AudioManager up at each click; without either,
 * nothing sounds.
 */
#include "combat/SFXButton.h"

#include "combat/AudioManager.h"

void SFXButton::Awake() {
    if (engine::Button* b = btn.Get()) b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &SFXButton::OnClick));
}

void SFXButton::OnClick() {
    if (AudioManager* manager = AudioManager::Instance()) manager->PlayAudio(audioType, 0.0f, false, true);
}

/*
 * Passes a click on to the group, and unsubscribes with the same object and method pair that Awake
 * bound.
 */
#include "combat/SFXChild.h"

void SFXChild::Awake() {
    if (engine::Button* b = buttonTrigger.Get()) b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &SFXChild::Play));
}

void SFXChild::OnDestroy() {
    if (engine::Button* b = buttonTrigger.Get())
        b->onClick.RemoveListener(engine::Event<>::Listener::Bind(this, &SFXChild::Play));
}

void SFXChild::Play() {
    if (SFXGroup* group = sfxGroup.Get()) group->Play();
}

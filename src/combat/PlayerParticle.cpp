/*
 * Plays the player's effects by index, with the two bus events for regained health wired to entry
 * 0 at Start.
 */
#include "combat/PlayerParticle.h"

#include "engine/anim/ParticleEffect.h"
#include "foundation/Observer.h"

void PlayerParticle::Start() {
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::Revive, CallbackObserverVoid::Bind(this, &PlayerParticle::PlayHealBigParticle));
    bus.AddObserver(EventID::RestoreFullHealth, CallbackObserverVoid::Bind(this, &PlayerParticle::PlayHealBigParticle));
}

void PlayerParticle::PlayEntry(size_t i) {
    // A list shorter than expected plays nothing.
    if (i >= playerVFX.size()) return;
    if (engine::ParticleEffect* effect = playerVFX[i].Get()) effect->Play();
}

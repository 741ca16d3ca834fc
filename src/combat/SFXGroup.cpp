/*
 * Starts the shared source, or does nothing when none is set.
 */
#include "combat/SFXGroup.h"

void SFXGroup::Play() {
    if (engine::AudioSource* s = source.Get()) s->Play();
}

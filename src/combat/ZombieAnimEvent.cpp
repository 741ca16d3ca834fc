/*
 * Turns the animator's named hit event into DoAttack, ignoring other names.
 */
#include "combat/ZombieAnimEvent.h"

void ZombieAnimEvent::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.name == DO_ATTACK) DoAttack();
}

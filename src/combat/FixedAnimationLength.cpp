/*
 * A 3 second state with fixedTime 1.5 gets speed 2; the guard keeps a zero fixedTime from
 * dividing.
 */
#include "combat/FixedAnimationLength.h"

#include "engine/anim/Animator.h"

void FixedAnimationLength::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int) {
    if (!isActive || fixedTime <= 0.0f) return;
    animator.SetFloat(speedMultiParaName, state.length / fixedTime);
}

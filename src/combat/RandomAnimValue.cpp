/*
 * Sets an animator parameter to a random value when a state is entered, rounded if asked, and only
 * the first time with playOnce.
 */
#include "combat/RandomAnimValue.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

float RandomAnimValue::RoundHalfToEven(float value) {
    const float down = std::floor(value);
    const float fraction = value - down;
    if (fraction < 0.5f) return down;
    if (fraction > 0.5f) return down + 1.0f;
    // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

void RandomAnimValue::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (playOnce && playCount > 0) return;
    float value = engine::Engine::Current().GetRandom().Range(lowerValue, higherValue);
    if (isRoundNumber) value = RoundHalfToEven(value);
    animator.SetFloat(animParameterName, value);
    ++playCount;
}

#pragma once
// State behaviour: entering the state sets the float parameter animParameterName to a uniform
// draw in [lowerValue, higherValue] (rounded half to even when isRoundNumber), unless playOnce
// is set and it has already played. Each animator has its own instance, so its own count.
#include <cstdint>
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

class RandomAnimValue : public engine::StateMachineBehaviour {
public:
    std::string animParameterName;
    float lowerValue = 0.0f;
    float higherValue = 1.0f;
    bool isRoundNumber = true;
    bool playOnce = false;
    int32_t playCount = 0;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;

    // Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float RoundHalfToEven(float value);
};

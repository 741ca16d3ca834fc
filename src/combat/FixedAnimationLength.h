#pragma once
// State behaviour: entering the state sets the float parameter speedMultiParaName to the
// state's length / fixedTime, so that a state whose speed reads that parameter plays in
// fixedTime seconds whatever its clip length.
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

class FixedAnimationLength : public engine::StateMachineBehaviour {
public:
    bool isActive = true;
    float fixedTime = 1.0f;  // seconds
    std::string speedMultiParaName;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

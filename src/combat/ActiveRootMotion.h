#pragma once
// State behaviour: entering the state puts the animated object back on its parent's pose
// (when resetOnStart) and switches root motion on or off as isActive says; leaving it puts the
// object back again when resetOnExit (root motion is left as it is).
#include "engine/anim/StateMachineBehaviour.h"

class ActiveRootMotion : public engine::StateMachineBehaviour {
public:
    bool isActive = true;
    bool resetOnStart = true;
    bool resetOnExit = false;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

#pragma once
// A figure that is not the player (a guard) stands at ease between levels and on guard during
// one, through its animator's "IsInCombat" flag.
// Bus: hears StartGameLevel (StartLevelAnim) and EndGameLevel (EndLevelAnim). Clock: none.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class NpcController : public engine::Component {
public:
    static constexpr const char* IS_IN_COMBAT_NAME = "IsInCombat";
    static const int IsInCombat;  // the parameter's id

    engine::Ref<engine::Animator> anim;  // the first Animator among the children when unset

    void StartLevelAnim();
    void EndLevelAnim();

    void Start() override;
    void OnEnable() override;

private:
    void SetInCombat(bool value);
};

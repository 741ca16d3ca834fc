#pragma once
// Relays the hit frame of a zombie's attack animation: the animator's "DoAttack" event (or a
// direct DoAttack call) raises onDoAttack, which the zombie hears with AttackDoor.
// Sits on the animated object. Clock: the animator's (game time).
#include <string_view>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class ZombieAnimEvent : public engine::Component, public engine::IAnimationEventReceiver {
public:
    static constexpr std::string_view DO_ATTACK = "DoAttack";

    engine::Event<> onDoAttack;

    void DoAttack() { onDoAttack.Invoke(); }
    void OnAnimationEvent(const engine::AnimationEvent& event) override;
};

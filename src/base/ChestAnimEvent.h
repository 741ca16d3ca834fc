#pragma once
// Sits beside the chest's skeletal animation and turns the event placed at the end of its
// "open" animation into onFinishAnimation.
// Bus: none. Clock: the animation's (real time).
#include <string_view>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class ChestAnimEvent : public engine::Component, public engine::IAnimationEventReceiver {
public:
    static constexpr std::string_view EVENT_NAME = "EventInvoke";

    engine::Event<> onFinishAnimation;

    void EventInvoke() { onFinishAnimation.Invoke(); }
    void OnAnimationEvent(const engine::AnimationEvent& event) override {
        if (event.name == EVENT_NAME) EventInvoke();
    }
};

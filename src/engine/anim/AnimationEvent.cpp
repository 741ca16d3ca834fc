/*
 * Hands an animation event to the receivers on one object and builds that event from its authored
 * form.
 */
#include "engine/anim/AnimationEvent.h"

#include "engine/core/GameObject.h"

namespace engine {

void SendAnimationEvent(GameObject& object, const AnimationEvent& event) {
    // Index loop: a receiver may add components while handling the event.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c)) receiver->OnAnimationEvent(event);
    }
}

// Copies no text: the strings behind `desc` and `clip` have to outlive the returned event, so
// callers keep local copies during delivery.
AnimationEvent ToAnimationEvent(const AnimationEventDesc& desc, std::string_view clip) {
    AnimationEvent ev;
    ev.name = desc.name;
    ev.stringParameter = desc.stringParameter;
    ev.floatParameter = desc.floatParameter;
    ev.intParameter = desc.intParameter;
    ev.clip = clip;
    ev.time = desc.time;
    return ev;
}

}  // namespace engine

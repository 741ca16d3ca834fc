#pragma once
// An event placed in an animation (the hit frame of an attack, the end of a presentation).
// It reaches the owner's `onEvent` listeners first, then every running component of the
// animated object that implements IAnimationEventReceiver, in component order.
#include <string>
#include <string_view>

namespace engine {

class GameObject;

struct AnimationEvent {
    std::string_view name;
    std::string_view stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string_view clip;  // state or clip that carried it
    float time = 0.0f;      // normalised for animator states, seconds for clips
};

// Authored form of an event; `time` as in AnimationEvent.
struct AnimationEventDesc {
    float time = 0.0f;
    std::string name;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

// Delivers to the receivers on `object` (not to its children).
void SendAnimationEvent(GameObject& object, const AnimationEvent& event);

// The delivered form of an authored event; views into `desc` and `clip`.
AnimationEvent ToAnimationEvent(const AnimationEventDesc& desc, std::string_view clip);

// Whether a step of a timeline from `from` to `to` passed `at`; `inclusive` also counts `at == from`
// (the first step after a start fires events placed at the very start).
constexpr bool TimelineCrossed(float at, float from, float to, bool inclusive) {
    return (at > from || (inclusive && at == from)) && at <= to;
}

}  // namespace engine

#pragma once
// A clip for the simple clip player (Animation): a length, how it wraps, and events at
// times in seconds. Headless it carries no curves; a renderer may key poses by its name.
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace engine {

enum class WrapMode : uint8_t { Once, Loop, PingPong, ClampForever };

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationEventDesc> events;  // time in seconds

    AnimationClip& AddEvent(float seconds, std::string eventName) {
        AnimationEventDesc e;
        e.time = seconds;
        e.name = std::move(eventName);
        events.push_back(std::move(e));
        return *this;
    }
};

}  // namespace engine

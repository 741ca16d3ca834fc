#pragma once
// Behaviour attached to an animator state. Each animator makes its own instances from the
// controller's factories, so a behaviour may keep per-character state (a play count).
// Enter runs when the state becomes current, exit when another state replaces it, update
// after the state advanced in a frame.
#include <string_view>

namespace engine {

class Animator;

struct AnimatorStateInfo {
    std::string_view name;
    std::string_view tag;
    int nameHash = 0;
    float normalizedTime = 0.0f;  // whole part counts loops
    float length = 0.0f;          // clip seconds at speed 1
    float speed = 1.0f;           // effective: state speed x parameter x animator speed
    bool loop = false;

    bool IsName(std::string_view n) const { return name == n; }
    bool IsTag(std::string_view t) const { return tag == t; }
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

}  // namespace engine

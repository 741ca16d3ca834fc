#pragma once
// The shared description of a character's state machine: parameters, layers, states with
// clip length and speed, transitions on parameter conditions, events at normalised times and
// state behaviours. Written once per character by a builder and shared by every Animator that
// plays it; names are resolved on first use and mistakes are logged there. Every builder call
// counts as an edit: animators that already play the controller take it up on their next step.
//
//   auto c = std::make_shared<AnimatorController>("Zombie");
//   c->AddTrigger("Attack");
//   AnimatorLayerDesc& base = c->AddLayer("Base");
//   base.AddState("Walk", 1.0f).SetLoop(true);
//   base.AddState("Attack", 1.2f).AddEvent(0.45f, "DoAttack");
//   base.AddTransition("Walk", "Attack").If("Attack");
//   base.AddTransition("Attack", "Walk").ExitTime(1.0f);
//   base.AddAnyStateTransition("Dead").If("Dead");
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

class Animator;
class AnimatorController;

// Stable id of a parameter or state name (FNV-1a).
int AnimatorStringToHash(std::string_view name);

enum class AnimatorParameterType : uint8_t { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameterDesc {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorConditionDesc {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    int parameterIndex = -1;  // resolved
};

struct AnimatorTransitionDesc {
    std::string from;  // empty: any state
    std::string to;
    std::vector<AnimatorConditionDesc> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;                // normalised
    float duration = 0.0f;                // seconds of blend, for a renderer; the state switches at once
    bool canTransitionToSelf = false;     // any-state transitions only
    int toIndex = -1;                     // resolved
    AnimatorController* owner = nullptr;  // told of every edit

    AnimatorTransitionDesc& If(std::string parameter);     // bool true or trigger set
    AnimatorTransitionDesc& IfNot(std::string parameter);  // bool false
    AnimatorTransitionDesc& Greater(std::string parameter, float threshold);
    AnimatorTransitionDesc& Less(std::string parameter, float threshold);
    AnimatorTransitionDesc& Equals(std::string parameter, int value);
    AnimatorTransitionDesc& NotEqual(std::string parameter, int value);
    AnimatorTransitionDesc& ExitTime(float normalized);
    AnimatorTransitionDesc& Duration(float seconds);
    AnimatorTransitionDesc& ToSelf(bool allowed = true);
};

using StateBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

struct AnimatorStateEventDesc : AnimationEventDesc {
    // Optional direct callback; runs before the event is delivered to listeners.
    std::function<void(Animator&)> callback;
};

struct AnimatorStateDesc {
    std::string name;
    std::string tag;
    int nameHash = 0;
    float length = 1.0f;  // clip seconds at speed 1
    float speed = 1.0f;
    std::string speedParameter;  // float parameter multiplying the speed (run speed)
    bool loop = false;
    std::vector<AnimatorStateEventDesc> events;
    std::vector<StateBehaviourFactory> behaviours;
    std::vector<int> transitions;         // indices into the layer's transitions, in order
    int speedParameterIndex = -1;         // resolved
    AnimatorController* owner = nullptr;  // told of every edit

    AnimatorStateDesc& SetLoop(bool value = true);
    AnimatorStateDesc& SetSpeed(float value);
    AnimatorStateDesc& SetSpeedParameter(std::string parameter);
    AnimatorStateDesc& SetTag(std::string value);
    AnimatorStateDesc& AddEvent(float normalizedTime, std::string eventName);
    AnimatorStateDesc& AddEvent(AnimatorStateEventDesc event);
    AnimatorStateDesc& AddCallback(float normalizedTime, std::function<void(Animator&)> callback);
    AnimatorStateDesc& AddBehaviour(StateBehaviourFactory factory);
    template <typename T, typename... Args>
    AnimatorStateDesc& AddBehaviour(Args... args) {
        return AddBehaviour([=] { return std::unique_ptr<StateMachineBehaviour>(new T(args...)); });
    }
};

struct AnimatorLayerDesc {
    std::string name;
    float defaultWeight = 1.0f;
    std::string defaultState;  // empty: the first state added
    std::deque<AnimatorStateDesc> states;
    std::deque<AnimatorTransitionDesc> transitions;
    std::vector<int> anyStateTransitions;
    int defaultIndex = -1;                // resolved
    AnimatorController* owner = nullptr;  // told of every edit

    AnimatorStateDesc& AddState(std::string stateName, float length);
    AnimatorTransitionDesc& AddTransition(std::string from, std::string to);
    AnimatorTransitionDesc& AddAnyStateTransition(std::string to);
    AnimatorLayerDesc& SetDefaultState(std::string stateName);
    int FindState(std::string_view stateName) const;  // -1 when absent
    int FindState(int nameHash) const;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string controllerName) : name(std::move(controllerName)) {}
    // Its layers point back at it.
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& Name() const { return name; }
    // Bumped by every edit; an animator bound to an older revision binds again.
    uint32_t Revision() const { return revision; }
    // For fields changed by hand rather than through the builder calls.
    void MarkEdited();

    AnimatorController& AddFloat(std::string parameter, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string parameter, int defaultValue = 0);
    AnimatorController& AddBool(std::string parameter, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string parameter);
    AnimatorLayerDesc& AddLayer(std::string layerName, float defaultWeight = 1.0f);

    // Links names to indices; logs each unknown name once. Idempotent until the next edit.
    // Edits only append, so indices resolved before stay valid.
    void Resolve();
    bool IsResolved() const { return resolved; }

    const std::vector<AnimatorParameterDesc>& Parameters() const { return parameters; }
    const std::deque<AnimatorLayerDesc>& Layers() const { return layers; }
    int FindParameter(int hash) const;  // -1 when absent
    int FindLayer(std::string_view layerName) const;

private:
    AnimatorParameterDesc& AddParameter(std::string parameter, AnimatorParameterType type);

    std::string name;
    std::vector<AnimatorParameterDesc> parameters;
    std::deque<AnimatorLayerDesc> layers;
    uint32_t revision = 0;
    bool resolved = false;
};

}  // namespace engine

/*
 * Builds the shared state machine graph that animators play, and links it for use. Chained builder
 * calls record states, transitions and conditions by name, so a name may be used before the thing
 * it refers to has been added. Edits made through an owned description pass through MarkEdited,
 * which moves the revision on and makes the current links stale. Resolve must then run before the
 * links are read: it turns names into indices, sorts events, repairs unusable lengths and leaves
 * faulty transitions out with a logged error. Lookups of states and parameters go by name hash,
 * those of layers by text.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

// 32-bit FNV-1a: xor in a byte, then multiply, with unsigned wraparound. The cast to uint8_t keeps
// bytes above 127 from being sign-extended where char is signed, so ids agree across platforms.
// Ids can be negative: "a" gives 0xE40C292C, which is -468965076 as an int, so an id's sign says
// nothing about its validity.
int AnimatorStringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char ch : name) {
        h ^= static_cast<uint8_t>(ch);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

namespace {

// A description without an owner can still be edited; there is just no controller to notify.
void Edited(AnimatorController* owner) {
    if (owner) owner->MarkEdited();
}

// Stores the parameter by name only; Resolve fills in the index and checks that the mode suits the
// parameter's type.
AnimatorTransitionDesc& AddCondition(AnimatorTransitionDesc& t, std::string parameter, AnimatorConditionMode mode,
                                     float threshold) {
    Edited(t.owner);
    AnimatorConditionDesc c;
    c.parameter = std::move(parameter);
    c.mode = mode;
    c.threshold = threshold;
    t.conditions.push_back(std::move(c));
    return t;
}

// A trigger can be tested only for being set, so IfNot is refused for it. Equality is limited to
// Int, and a Float has to be compared with Greater or Less.
bool ConditionFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::IfNot: return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
    }
    return false;
}

}  // namespace

AnimatorTransitionDesc& AnimatorTransitionDesc::If(std::string p) {
    return AddCondition(*this, std::move(p), AnimatorConditionMode::If, 0);
}
AnimatorTransitionDesc& AnimatorTransitionDesc::IfNot(std::string p) {
    return AddCondition(*this, std::move(p), AnimatorConditionMode::IfNot, 0);
}
AnimatorTransitionDesc& AnimatorTransitionDesc::Greater(std::string p, float t) {
    return AddCondition(*this, std::move(p), AnimatorConditionMode::Greater, t);
}
AnimatorTransitionDesc& AnimatorTransitionDesc::Less(std::string p, float t) {
    return AddCondition(*this, std::move(p), AnimatorConditionMode::Less, t);
}
// The value is kept in the float threshold shared by all modes, which holds integers exactly up to
// a magnitude of 16777216.
AnimatorTransitionDesc& AnimatorTransitionDesc::Equals(std::string p, int v) {
    return AddCondition(*this, std::move(p), AnimatorConditionMode::Equals, static_cast<float>(v));
}
AnimatorTransitionDesc& AnimatorTransitionDesc::NotEqual(std::string p, int v) {
    return AddCondition(*this, std::move(p), AnimatorConditionMode::NotEqual, static_cast<float>(v));
}
// Negative times become 0, but there is no upper limit: 2.5 is kept as 2.5. Setting an exit time
// is also what lets a transition without conditions get through Resolve.
AnimatorTransitionDesc& AnimatorTransitionDesc::ExitTime(float normalized) {
    Edited(owner);
    hasExitTime = true;
    exitTime = normalized < 0.0f ? 0.0f : normalized;
    return *this;
}
AnimatorTransitionDesc& AnimatorTransitionDesc::Duration(float seconds) {
    Edited(owner);
    duration = seconds < 0.0f ? 0.0f : seconds;
    return *this;
}
AnimatorTransitionDesc& AnimatorTransitionDesc::ToSelf(bool allowed) {
    Edited(owner);
    canTransitionToSelf = allowed;
    return *this;
}

AnimatorStateDesc& AnimatorStateDesc::SetLoop(bool value) {
    Edited(owner);
    loop = value;
    return *this;
}
AnimatorStateDesc& AnimatorStateDesc::SetSpeed(float value) {
    Edited(owner);
    speed = value;
    return *this;
}
AnimatorStateDesc& AnimatorStateDesc::SetSpeedParameter(std::string parameter) {
    Edited(owner);
    speedParameter = std::move(parameter);
    return *this;
}
AnimatorStateDesc& AnimatorStateDesc::SetTag(std::string value) {
    Edited(owner);
    tag = std::move(value);
    return *this;
}
AnimatorStateDesc& AnimatorStateDesc::AddEvent(float normalizedTime, std::string eventName) {
    AnimatorStateEventDesc e;
    e.time = normalizedTime;
    e.name = std::move(eventName);
    return AddEvent(std::move(e));
}
// The other AddEvent and AddCallback end up here, so the clamp covers them too: 1.3 is stored as
// 1.0 and -0.2 as 0. Events are appended in call order and sorted by Resolve.
AnimatorStateDesc& AnimatorStateDesc::AddEvent(AnimatorStateEventDesc event) {
    Edited(owner);
    if (event.time < 0.0f) event.time = 0.0f;
    if (event.time > 1.0f) event.time = 1.0f;
    events.push_back(std::move(event));
    return *this;
}
AnimatorStateDesc& AnimatorStateDesc::AddCallback(float normalizedTime, std::function<void(Animator&)> callback) {
    AnimatorStateEventDesc e;
    e.time = normalizedTime;
    e.callback = std::move(callback);
    return AddEvent(std::move(e));
}
AnimatorStateDesc& AnimatorStateDesc::AddBehaviour(StateBehaviourFactory factory) {
    Edited(owner);
    // An empty factory is dropped, so whoever calls the stored ones need not test for it.
    if (factory) behaviours.push_back(std::move(factory));
    return *this;
}

AnimatorStateDesc& AnimatorLayerDesc::AddState(std::string stateName, float length) {
    Edited(owner);
    AnimatorStateDesc& s = states.emplace_back();
    s.owner = owner;
    // The hash has to be taken before the next line moves the string away. The length is stored
    // unchecked; Resolve replaces an unusable one.
    s.nameHash = AnimatorStringToHash(stateName);
    s.name = std::move(stateName);
    s.length = length;
    return s;
}

AnimatorTransitionDesc& AnimatorLayerDesc::AddTransition(std::string from, std::string to) {
    Edited(owner);
    AnimatorTransitionDesc& t = transitions.emplace_back();
    t.owner = owner;
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

// An empty source name is the mark of an any-state transition, and Resolve sorts on it.
AnimatorTransitionDesc& AnimatorLayerDesc::AddAnyStateTransition(std::string to) {
    return AddTransition("", std::move(to));
}

AnimatorLayerDesc& AnimatorLayerDesc::SetDefaultState(std::string stateName) {
    Edited(owner);
    defaultState = std::move(stateName);
    return *this;
}

int AnimatorLayerDesc::FindState(std::string_view stateName) const {
    return FindState(AnimatorStringToHash(stateName));
}

// Compares hashes only, so with duplicate names, or two names that share a hash, the state added
// first wins.
int AnimatorLayerDesc::FindState(int nameHash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// Clearing the flag makes the next Resolve do its work again, while the growing revision lets a
// holder of an earlier number see that the graph has changed.
void AnimatorController::MarkEdited() {
    ++revision;
    resolved = false;
}

// The returned reference lets the typed adders fill in the one default that matches their type.
// Duplicate names are not refused, but FindParameter keeps finding the first.
AnimatorParameterDesc& AnimatorController::AddParameter(std::string p, AnimatorParameterType type) {
    MarkEdited();
    AnimatorParameterDesc& d = parameters.emplace_back();
    d.hash = AnimatorStringToHash(p);
    d.name = std::move(p);
    d.type = type;
    return d;
}
AnimatorController& AnimatorController::AddFloat(std::string p, float v) {
    AddParameter(std::move(p), AnimatorParameterType::Float).defaultFloat = v;
    return *this;
}
AnimatorController& AnimatorController::AddInt(std::string p, int v) {
    AddParameter(std::move(p), AnimatorParameterType::Int).defaultInt = v;
    return *this;
}
AnimatorController& AnimatorController::AddBool(std::string p, bool v) {
    AddParameter(std::move(p), AnimatorParameterType::Bool).defaultBool = v;
    return *this;
}
AnimatorController& AnimatorController::AddTrigger(std::string p) {
    AddParameter(std::move(p), AnimatorParameterType::Trigger);
    return *this;
}

AnimatorLayerDesc& AnimatorController::AddLayer(std::string layerName, float defaultWeight) {
    MarkEdited();
    AnimatorLayerDesc& l = layers.emplace_back();
    l.owner = this;
    l.name = std::move(layerName);
    l.defaultWeight = defaultWeight;
    return l;
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// Does nothing until the next edit once it has run. It rebuilds the links from the names and
// leaves the revision alone, so linking does not count as an edit.
void AnimatorController::Resolve() {
    if (resolved) return;
    resolved = true;
    const std::string where = "Animator controller '" + name + "'";
    for (AnimatorLayerDesc& layer : layers) {
        for (auto& s : layer.states) {
            // Emptied first because the transition loop below appends; a second pass would
            // otherwise list each transition twice.
            s.transitions.clear();
            s.speedParameterIndex = -1;
            if (!s.speedParameter.empty()) {
                s.speedParameterIndex = FindParameter(AnimatorStringToHash(s.speedParameter));
                if (s.speedParameterIndex < 0 ||
                    parameters[static_cast<size_t>(s.speedParameterIndex)].type != AnimatorParameterType::Float) {
                    Log::Error(where + ": state '" + s.name + "' takes its speed from '" + s.speedParameter +
                               "', which is not a float parameter; the state plays at its own speed.");
                    s.speedParameterIndex = -1;
                }
            }
            // Events fire in time order within a loop.
            std::stable_sort(
                s.events.begin(), s.events.end(),
                [](const AnimatorStateEventDesc& a, const AnimatorStateEventDesc& b) { return a.time < b.time; });
            // Written as a negated comparison so that NaN is caught along with zero and negatives.
            // The repaired length is stored, so later passes do not warn again.
            if (!(s.length > 0.0f)) {
                Log::Warning(where + ": state '" + s.name + "' has no clip length; it counts as 1 second.");
                s.length = 1.0f;
            }
        }
        layer.anyStateTransitions.clear();
        // -1 stands for a layer without states; otherwise the first state is the default unless a
        // named one is found.
        layer.defaultIndex = layer.states.empty() ? -1 : 0;
        if (!layer.defaultState.empty()) {
            layer.defaultIndex = layer.FindState(layer.defaultState);
            if (layer.defaultIndex < 0) {
                Log::Error(where + ": layer '" + layer.name + "' has no default state '" + layer.defaultState +
                           "'; it starts in its first state.");
                layer.defaultIndex = layer.states.empty() ? -1 : 0;
            }
        }
        for (size_t ti = 0; ti < layer.transitions.size(); ++ti) {
            AnimatorTransitionDesc& t = layer.transitions[ti];
            const std::string label = "transition '" + (t.from.empty() ? std::string("Any State") : t.from) + "' -> '" +
                                      t.to + "' in layer '" + layer.name + "'";
            t.toIndex = layer.FindState(t.to);
            bool ok = t.toIndex >= 0;
            if (!ok) Log::Error(where + ": " + label + " leads to an unknown state; it is ignored.");
            // Goes on after a failure so that every bad condition is logged in one pass. The
            // missing index is tested first, which keeps -1 from being used to index the
            // parameters.
            for (auto& c : t.conditions) {
                c.parameterIndex = FindParameter(AnimatorStringToHash(c.parameter));
                if (c.parameterIndex < 0 ||
                    !ConditionFits(c.mode, parameters[static_cast<size_t>(c.parameterIndex)].type)) {
                    Log::Error(where + ": " + label + " tests '" + c.parameter +
                               "', which is missing or of the wrong kind; the transition is ignored.");
                    ok = false;
                }
            }
            // Such a transition would have nothing to wait for. Testing ok first avoids a second
            // message about one already rejected.
            if (ok && t.conditions.empty() && !t.hasExitTime) {
                Log::Error(where + ": " + label + " has neither a condition nor an exit time; it is ignored.");
                ok = false;
            }
            if (!ok) continue;
            if (t.from.empty()) {
                // Lists hold positions in layer.transitions and are filled in ascending order, so
                // transitions added earlier come first. If 0 and 2 leave "Idle" and 1 has no
                // source, "Idle" gets {0, 2} and the any-state list {1}.
                layer.anyStateTransitions.push_back(static_cast<int>(ti));
                continue;
            }
            const int from = layer.FindState(t.from);
            if (from < 0) {
                Log::Error(where + ": " + label + " starts at an unknown state; it is ignored.");
                continue;
            }
            layer.states[static_cast<size_t>(from)].transitions.push_back(static_cast<int>(ti));
        }
    }
}

}  // namespace engine

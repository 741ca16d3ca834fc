/*
 * Runs the layered state machine of a shared controller for one character, with parameter values,
 * layer positions and behaviour instances held here. Setters only write values; Advance then lets
 * each layer take a transition, move its time, fire events and call behaviours. Sync brings this
 * data in line with an edited controller before it is used by index. Callbacks may change the
 * machine under a running step, so two counters guard it: bindSerial for the whole binding and a
 * serial per layer for its state. Code that has called out compares them before going on.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

enum : int { BEHAVIOUR_ENTER, BEHAVIOUR_UPDATE, BEHAVIOUR_EXIT };

// At most this many loops of one state fire their events in a single frame.
constexpr int MAX_LOOPS_PER_STEP = 8;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<AnimatorController> value) {
    controller = std::move(value);
    Bind();
}

// Starts from nothing: values, layers and behaviour instances are all dropped and made anew,
// unlike Sync, which carries them over. Without a controller the layer list stays empty, so layer
// queries fall back to their defaults.
void Animator::Bind() {
    ++bindSerial;
    layers.clear();
    behaviours.clear();
    behaviourBase.clear();
    values.clear();
    if (!controller) return;
    controller->Resolve();
    // Read after Resolve, so the number recorded here is the one later comparisons will see.
    boundRevision = controller->Revision();
    layers.resize(controller->Layers().size());
    GrowBehaviours();
    values.resize(controller->Parameters().size());
    ResetValues();
    ResetStates();
}

void Animator::Sync() {
    if (!controller || controller->Revision() == boundRevision) return;
    controller->Resolve();
    boundRevision = controller->Revision();
    // What callbacks under way were walking may have moved.
    ++bindSerial;
    const auto& params = controller->Parameters();
    std::vector<Value> old;
    old.swap(values);
    values.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        values[i] = DefaultOf(params[i]);
        // Values are matched by hash and type, not by position. A parameter whose type changed
        // therefore starts at its default instead of reading a field that was never set for it.
        for (const Value& v : old)
            if (v.hash == params[i].hash && v.type == params[i].type) {
                values[i] = v;
                break;
            }
    }
    // Edits only append: layers and states keep their indices. New layers, and layers that had
    // no state to play, start in their default state.
    const size_t known = layers.size();
    layers.resize(controller->Layers().size());
    for (size_t i = 0; i < layers.size(); ++i)
        if (i >= known || layers[i].state < 0) ResetLayer(i);
    GrowBehaviours();
}

// Behaviours of all layers lie in one flat list, with the start of each layer in behaviourBase.
// For layers of 3 and 2 states the bases are 0 and 3, so state 1 of layer 1 is slot 4. A state
// added to layer 0 shifts the later layers, which is why the list is rebuilt and the old slots are
// moved across.
void Animator::GrowBehaviours() {
    // Behaviours already made keep their per-character state; new states and factories add theirs.
    const auto& descs = controller->Layers();
    std::vector<StateBehaviours> grown;
    std::vector<size_t> bases;
    for (size_t li = 0; li < descs.size(); ++li) {
        bases.push_back(grown.size());
        size_t oldBase = 0, oldCount = 0;
        if (li < behaviourBase.size()) {
            oldBase = behaviourBase[li];
            // The last known layer has no following base, so its count runs to the end of the old
            // list.
            oldCount = (li + 1 < behaviourBase.size() ? behaviourBase[li + 1] : behaviours.size()) - oldBase;
        }
        const auto& states = descs[li].states;
        for (size_t si = 0; si < states.size(); ++si) {
            StateBehaviours& slot = grown.emplace_back();
            if (si < oldCount) slot = std::move(behaviours[oldBase + si]);
            const auto& factories = states[si].behaviours;
            // `made` counts factories called, not behaviours stored, so a factory that returned
            // null is not called again on the next growth.
            for (; slot.made < factories.size(); ++slot.made)
                if (auto b = factories[slot.made]()) slot.list.push_back(std::move(b));
        }
    }
    behaviours = std::move(grown);
    behaviourBase = std::move(bases);
}

// Syncs first so that values and layers match the controller's sizes before they are reset.
// Behaviour instances are kept; only parameters and layer states return to their defaults.
void Animator::Rebind() {
    Sync();
    ++bindSerial;
    ResetValues();
    ResetStates();
}

Animator::Value Animator::DefaultOf(const AnimatorParameterDesc& p) {
    return Value{p.defaultFloat, p.defaultInt, p.defaultBool, p.hash, p.type};
}

void Animator::ResetValues() {
    if (!controller) return;
    const auto& params = controller->Parameters();
    for (size_t i = 0; i < values.size(); ++i) values[i] = DefaultOf(params[i]);
}

void Animator::ResetLayer(size_t i) {
    const AnimatorLayerDesc& desc = controller->Layers()[i];
    Layer& l = layers[i];
    // The serial survives the wipe and moves on by one, so a walk in progress on this layer
    // notices the reset.
    const uint32_t serial = l.serial + 1;
    l = Layer{};
    l.serial = serial;
    l.state = desc.defaultIndex;
    l.weight = i == 0 ? 1.0f : desc.defaultWeight;
    // The enter callbacks wait for the layer's next step, so a reset itself calls no behaviour.
    l.enterPending = l.state >= 0;
}

void Animator::ResetStates() {
    if (!controller) return;
    for (size_t i = 0; i < layers.size(); ++i) ResetLayer(i);
}

// With keepStateOnDisable set, a re-enabled animator goes on from the states and values it had.
void Animator::OnAnimatedEnable() {
    // The first enable keeps parameters set while the object was being built.
    if (everEnabled && !keepStateOnDisable) Rebind();
    everEnabled = true;
}

int Animator::ParameterIndex(int id) const { return controller ? controller->FindParameter(id) : -1; }

// Returns a pointer into `values`, good only until the next sync or bind, so the setters write
// through it at once. The type must match exactly; a mismatch is logged and changes nothing.
Animator::Value* Animator::Writable(int id, AnimatorParameterType type, const char* setter) {
    Sync();
    const int i = ParameterIndex(id);
    if (i < 0) {
        Log::Warning(std::string("Animator on '") + GetGameObject().Name() + "': " + setter + " of a parameter (id " +
                     std::to_string(id) + ") its controller does not have.");
        return nullptr;
    }
    const auto& p = controller->Parameters()[static_cast<size_t>(i)];
    if (p.type != type) {
        Log::Warning(std::string("Animator on '") + GetGameObject().Name() + "': " + setter + " of '" + p.name +
                     "', which is a " + TypeName(p.type) + " parameter.");
        return nullptr;
    }
    return &values[static_cast<size_t>(i)];
}

// Being const, this cannot sync and works with the values as they are. A trigger may be read as a
// bool, although SetBool refuses to write one. On failure `out` is untouched and the getters
// return false or 0.
bool Animator::Read(int id, AnimatorParameterType type, Value& out) const {
    const int i = ParameterIndex(id);
    if (i < 0) return false;
    const auto& p = controller->Parameters()[static_cast<size_t>(i)];
    const bool boolish = (type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger);
    if (p.type != type && !boolish) return false;
    // A parameter added since the last sync reads as its default.
    out = static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : DefaultOf(p);
    return true;
}

void Animator::SetTrigger(int id) {
    if (Value* v = Writable(id, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(int id) {
    if (Value* v = Writable(id, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}
void Animator::SetBool(int id, bool value) {
    if (Value* v = Writable(id, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(int id) const {
    Value v;
    return Read(id, AnimatorParameterType::Bool, v) && v.b;
}
void Animator::SetFloat(int id, float value) {
    if (Value* v = Writable(id, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(int id) const {
    Value v;
    return Read(id, AnimatorParameterType::Float, v) ? v.f : 0.0f;
}
void Animator::SetInteger(int id, int value) {
    if (Value* v = Writable(id, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(int id) const {
    Value v;
    return Read(id, AnimatorParameterType::Int, v) ? v.i : 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller ? controller->FindLayer(layerName) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    Sync();
    if (layer <= 0 || layer >= LayerCount()) return;  // the base layer always weighs 1
    // 1.4 becomes 1 and -0.2 becomes 0, while NaN or infinity becomes 0. A layer above the base at
    // weight 0 still advances and calls its behaviours, but fires no events.
    layers[static_cast<size_t>(layer)].weight = std::isfinite(weight) ? std::fmax(0.0f, std::fmin(1.0f, weight)) : 0.0f;
}

// A negative `layer` picks the first layer that has the state. True means the state was found; an
// exit callback may still have sent the layer elsewhere.
bool Animator::CrossFade(int stateHash, float seconds, int layer, float normalizedTime) {
    if (!controller) return false;
    Sync();
    const auto& descs = controller->Layers();
    for (size_t i = 0; i < descs.size(); ++i) {
        if (layer >= 0 && static_cast<size_t>(layer) != i) continue;
        const int s = descs[i].FindState(stateHash);
        if (s < 0) continue;
        Layer& l = layers[i];
        if (l.enterPending) {
            // The default state was never entered; nothing to leave.
            l.enterPending = false;
            // With no state to leave, SwitchState skips the exit callbacks and starts no blend.
            l.state = -1;
        }
        SwitchState(i, s, std::isfinite(normalizedTime) ? std::fmax(0.0f, normalizedTime) : 0.0f, seconds);
        return true;
    }
    Log::Warning("Animator on '" + GetGameObject().Name() + "': no state with id " + std::to_string(stateHash) +
                 (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()) + " to play.");
    return false;
}

// The three factors multiply: state speed 1.5, parameter 2 and animator speed 0.5 give 1.5.
// Without a speed parameter the middle factor is 1.
float Animator::StateSpeed(const AnimatorStateDesc& s) const {
    const float param = s.speedParameterIndex >= 0 ? values[static_cast<size_t>(s.speedParameterIndex)].f : 1.0f;
    return s.speed * param * speed;
}

AnimatorStateInfo Animator::Info(size_t layer, int state, float normalized) const {
    AnimatorStateInfo info;
    if (!controller || state < 0) return info;
    const auto& s = controller->Layers()[layer].states[static_cast<size_t>(state)];
    info.name = s.name;
    info.tag = s.tag;
    info.nameHash = s.nameHash;
    info.normalizedTime = normalized;
    info.length = s.length;
    info.speed = StateSpeed(s);
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const Layer& l = layers[static_cast<size_t>(layer)];
    return Info(static_cast<size_t>(layer), l.state, l.normalized);
}

bool Animator::GetPreviousAnimatorStateInfo(int layer, AnimatorStateInfo& out, float& blend) const {
    if (!IsInTransition(layer)) return false;
    const Layer& l = layers[static_cast<size_t>(layer)];
    out = Info(static_cast<size_t>(layer), l.previous, l.previousNormalized);
    // IsInTransition has already ruled out a zero duration. 0.1 s into a 0.25 s blend gives 0.4.
    blend = l.blendTime / l.blendDuration;
    return true;
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return false;
    const Layer& l = layers[static_cast<size_t>(layer)];
    return l.previous >= 0 && l.blendDuration > 0.0f && l.blendTime < l.blendDuration;
}

bool Animator::Bound(uint32_t bindAt) const {
    // An edit of the controller counts too: a callback may have reshaped what is being walked.
    return bindSerial == bindAt && (!controller || controller->Revision() == boundRevision);
}

// Used between the parts of a step, where a disabled animator must stop. SwitchState and
// CallBehaviours ask only for Bound, so a switch during which the object gets disabled is still
// completed.
bool Animator::Alive(uint32_t bindAt) const { return Bound(bindAt) && IsActiveAndEnabled(); }

void Animator::Advance(float gameDelta, float realDelta) {
    if (!controller) return;
    Sync();
    // `speed` enters through StateSpeed, so blends keep clock seconds.
    const float dt = updateMode == AnimatorUpdateMode::Normal ? gameDelta : realDelta;
    if (!(dt > 0.0f)) return;  // stalled
    // Taken after Sync, whose own bump would otherwise end this step at once.
    const uint32_t bindAt = bindSerial;
    for (size_t i = 0; i < layers.size(); ++i) {
        StepLayer(i, dt, bindAt);
        if (!Alive(bindAt)) return;
    }
}

// The order is pending enter, at most one transition, blend, time, events, update. A state entered
// by a transition here also receives this frame's full time.
void Animator::StepLayer(size_t li, float dt, uint32_t bindAt) {
    // The reference holds across callbacks because whatever resizes the layers also bumps
    // bindSerial, and the Alive checks return before it is used again.
    Layer& l = layers[li];
    if (l.state < 0) return;
    if (l.enterPending) {
        l.enterPending = false;
        CallBehaviours(li, l.state, BEHAVIOUR_ENTER);
        if (!Alive(bindAt)) return;
    }
    if (const AnimatorTransitionDesc* t = FindTransition(li)) {
        // Only the transition taken consumes its triggers; one that no transition used stays set.
        // They are cleared before any callback, so a trigger set again by an exit or enter
        // behaviour survives. A later layer in the same step finds a consumed trigger already off.
        for (const auto& c : t->conditions) {
            auto& v = values[static_cast<size_t>(c.parameterIndex)];
            if (controller->Parameters()[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Trigger)
                v.b = false;
        }
        SwitchState(li, t->toIndex, 0.0f, t->duration);
        if (!Alive(bindAt)) return;
    }
    // The state being left does not advance during the blend; it keeps the position it had at the
    // switch.
    if (l.previous >= 0) {
        l.blendTime += dt;
        if (l.blendTime >= l.blendDuration) l.previous = -1;
    }
    const auto& s = controller->Layers()[li].states[static_cast<size_t>(l.state)];
    // Position is counted in state lengths: 0.02 s at speed 1.5 in a state of 0.6 s adds 0.05.
    const float delta = dt * StateSpeed(s) / s.length;
    if (!(delta > 0.0f)) return;  // a state at speed 0 holds its pose
    const float from = l.normalized;
    const float to = from + delta;
    // Consumed only once time really moves, so a state entered at speed 0 still fires its start
    // events when it gets going.
    const bool inclusive = l.fresh;
    l.fresh = false;
    // Kept for FindTransition, which on the next step asks whether this stretch passed an exit
    // time.
    l.lastFrom = from;
    l.normalized = to;
    const uint32_t serial = l.serial;
    if (li == 0 || l.weight > 0.0f) FireEvents(li, from, to, inclusive, bindAt);
    // After a switch from an event handler the update call is skipped, since the state this step
    // advanced is no longer the current one.
    if (!Alive(bindAt) || layers[li].serial != serial) return;
    CallBehaviours(li, l.state, BEHAVIOUR_UPDATE);
}

// All conditions must hold, so a transition without conditions always passes here and depends on
// its exit time alone.
bool Animator::ConditionsHold(const AnimatorTransitionDesc& t) const {
    for (const auto& c : t.conditions) {
        const Value& v = values[static_cast<size_t>(c.parameterIndex)];
        const bool isInt =
            controller->Parameters()[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Int;
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
            case AnimatorConditionMode::Less: ok = number < c.threshold; break;
            // The threshold is cut towards zero before comparing, so 2.9 matches the integer 2.
            case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
            case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Any-state transitions are tried before the state's own, and within each list the first match
// wins, so list order is priority.
const AnimatorTransitionDesc* Animator::FindTransition(size_t li) const {
    const AnimatorLayerDesc& desc = controller->Layers()[li];
    const Layer& l = layers[li];
    for (int ti : desc.anyStateTransitions) {
        const auto& t = desc.transitions[static_cast<size_t>(ti)];
        if (t.toIndex == l.state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t) && (!t.hasExitTime || l.normalized >= t.exitTime)) return &t;
    }
    const auto& state = desc.states[static_cast<size_t>(l.state)];
    for (int ti : state.transitions) {
        const auto& t = desc.transitions[static_cast<size_t>(ti)];
        if (!ConditionsHold(t)) continue;
        if (!t.hasExitTime) return &t;
        const float e = t.exitTime;
        // Position counts from the start of the state across loops, so an exit time of 1.5 means
        // one and a half passes. Once reached it stays reached, and the transition can wait for
        // its conditions.
        if (!state.loop || e >= 1.0f) {
            if (l.normalized >= e) return &t;
            continue;
        }
        // Looping state, exit time inside a loop: only at the moment a loop passes it.
        const float point = std::floor(l.normalized - e) + e;
        if (point >= 0.0f && point > l.lastFrom && point <= l.normalized) return &t;
    }
    return nullptr;
}

// Exit callbacks run while the old state is still in place, and enter callbacks come last, when
// the new state is fully set. A nested switch made on entering is therefore not overwritten here.
void Animator::SwitchState(size_t li, int to, float normalizedTime, float blendSeconds) {
    Layer& l = layers[li];
    // Bumped before the exit callbacks, so that a further switch made inside them shows up as a
    // different number.
    const uint32_t serial = ++l.serial;
    const uint32_t bindAt = bindSerial;
    const int from = l.state;
    if (from >= 0) {
        CallBehaviours(li, from, BEHAVIOUR_EXIT);
        // An exit callback that switched state or rebound wins.
        if (!Bound(bindAt) || layers[li].serial != serial) return;
    }
    // A blend of zero or negative length keeps no previous state, so the change is immediate.
    l.previous = blendSeconds > 0.0f ? from : -1;
    l.previousNormalized = l.normalized;
    l.blendTime = 0.0f;
    l.blendDuration = blendSeconds;
    l.state = to;
    l.normalized = normalizedTime;
    l.lastFrom = normalizedTime;
    l.fresh = true;
    l.enterPending = false;
    CallBehaviours(li, to, BEHAVIOUR_ENTER);
}

void Animator::CallBehaviours(size_t li, int state, int which) {
    auto& list = behaviours[behaviourBase[li] + static_cast<size_t>(state)].list;
    if (list.empty()) return;
    // Taken once, so each behaviour in the list is told about the same state and position even if
    // an earlier one switches the layer. Only a rebind or controller edit cuts the loop short,
    // because it may have replaced the list.
    const AnimatorStateInfo info = Info(li, state, layers[li].normalized);
    const uint32_t bindAt = bindSerial;
    for (size_t i = 0; i < list.size(); ++i) {
        StateMachineBehaviour& b = *list[i];
        if (which == BEHAVIOUR_ENTER) b.OnStateEnter(*this, info, static_cast<int>(li));
        else if (which == BEHAVIOUR_UPDATE) b.OnStateUpdate(*this, info, static_cast<int>(li));
        else b.OnStateExit(*this, info, static_cast<int>(li));
        if (!Bound(bindAt)) return;
    }
}

void Animator::FireEvents(size_t li, float from, float to, bool inclusive, uint32_t bindAt) {
    const Layer& l = layers[li];
    const auto& s = controller->Layers()[li].states[static_cast<size_t>(l.state)];
    if (s.events.empty()) return;
    const uint32_t serial = l.serial;
    // Works in loops, not seconds: a looping step from 1.9 to 2.1 walks loops 1 and 2, and an
    // event at 0.05 fires at 2.05. A state that does not loop stays on loop 0, so its events are
    // not repeated as the position runs past 1.
    const int first = static_cast<int>(std::floor(from));
    const int last = s.loop ? std::min(static_cast<int>(std::floor(to)), first + MAX_LOOPS_PER_STEP) : 0;
    for (int k = s.loop ? first : 0; k <= last; ++k) {
        for (const auto& e : s.events) {
            const float at = static_cast<float>(k) + e.time;
            if (!TimelineCrossed(at, from, to, inclusive)) continue;
            if (e.callback) {
                e.callback(*this);
                // Checked after each call out, before `s` or `e` is touched again: either may have
                // moved, or the layer may have left this state.
                if (!Alive(bindAt) || layers[li].serial != serial) return;
            }
            // An event without a name serves its callback only and is not sent to listeners or
            // receivers.
            if (e.name.empty()) continue;
            // Copied, as the event views its strings and every listener must still read them.
            const AnimationEventDesc desc = e;
            const std::string stateName = s.name;
            const AnimationEvent ev = ToAnimationEvent(desc, stateName);
            onEvent.Invoke(ev);
            if (!Alive(bindAt) || layers[li].serial != serial) return;
            SendAnimationEvent(GetGameObject(), ev);
            if (!Alive(bindAt) || layers[li].serial != serial) return;
        }
    }
}

}  // namespace engine

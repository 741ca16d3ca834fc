#pragma once
// Animation state machine of one character, playing a shared AnimatorController.
// Each Animation phase, per layer: the first transition whose conditions hold fires (any-state
// transitions first, then the current state's in order; triggers it tests are consumed), then
// the current state advances by its clock's delta x state speed x speed parameter x `speed`,
// firing the events whose normalised time it crossed (looping states fire them every loop).
// A frame in which the animator's clock does not move changes nothing: at time scale 0 a
// game-time animator stalls while an UnscaledTime one runs on.
// Disabling the animator and enabling it again returns it to the default states and the
// default parameter values (pooled characters come back fresh), unless keepStateOnDisable.
// Events reach the layer's listeners only while its weight is above zero (layer 0 always).
// An edit of the shared controller reaches the animator at its next step, setter or Play:
// parameters keep their values by name, layers and states what they were doing.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Event.h"

namespace engine {

enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };

class Animator final : public AnimatedComponent {
public:
    Animator();
    ~Animator() override;

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    bool applyRootMotion = false;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;
    // Every event of every state, before the object's IAnimationEventReceiver components.
    Event<const AnimationEvent&> onEvent;

    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& Controller() const { return controller; }
    // Back to the default states and parameter values.
    void Rebind();

    // Parameters, by name or by StringToHash id. Unknown names are logged and ignored.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;  // triggers read as set or not
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    bool HasParameter(int id) const { return ParameterIndex(id) >= 0; }

    int LayerCount() const { return static_cast<int>(layers.size()); }
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Switches at once (exit and enter callbacks run now). layer -1: the first layer having
    // the state. False when no such state exists.
    bool Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f) {
        return CrossFade(StringToHash(stateName), 0.0f, layer, normalizedTime);
    }
    bool Play(int stateHash, int layer = -1, float normalizedTime = 0.0f) {
        return CrossFade(stateHash, 0.0f, layer, normalizedTime);
    }
    bool CrossFade(std::string_view stateName, float seconds, int layer = -1, float normalizedTime = 0.0f) {
        return CrossFade(StringToHash(stateName), seconds, layer, normalizedTime);
    }
    bool CrossFade(int stateHash, float seconds, int layer = -1, float normalizedTime = 0.0f);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // For a renderer blending out of the previous state; false when no blend runs.
    bool GetPreviousAnimatorStateInfo(int layer, AnimatorStateInfo& out, float& blend) const;
    bool IsInTransition(int layer) const;

    void Advance(float gameDelta, float realDelta) override;

protected:
    void OnAnimatedEnable() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        int hash = 0;  // of the parameter it holds, to carry it over an edit
        AnimatorParameterType type = AnimatorParameterType::Float;
    };
    // State behaviours of one state, and how many of its factories made them.
    struct StateBehaviours {
        std::vector<std::unique_ptr<StateMachineBehaviour>> list;
        size_t made = 0;
    };
    struct Layer {
        int state = -1;
        int previous = -1;
        float normalized = 0.0f;
        float lastFrom = 0.0f;  // normalised time before the last advance
        float previousNormalized = 0.0f;
        float blendTime = 0.0f;
        float blendDuration = 0.0f;
        float weight = 1.0f;
        uint32_t serial = 0;  // bumped by every state switch
        bool enterPending = false;
        bool fresh = true;  // events at the entry time still to fire
    };

    void Bind();
    // Catches up with edits of the controller made since it was bound.
    void Sync();
    void GrowBehaviours();
    static Value DefaultOf(const AnimatorParameterDesc& p);
    void ResetValues();
    void ResetLayer(size_t layer);
    void ResetStates();
    int ParameterIndex(int id) const;
    Value* Writable(int id, AnimatorParameterType type, const char* setter);
    bool Read(int id, AnimatorParameterType type, Value& out) const;
    bool Bound(uint32_t bindAt) const;
    bool Alive(uint32_t bindAt) const;
    void StepLayer(size_t layer, float dt, uint32_t bindAt);
    const AnimatorTransitionDesc* FindTransition(size_t layer) const;
    bool ConditionsHold(const AnimatorTransitionDesc& t) const;
    void SwitchState(size_t layer, int to, float normalizedTime, float blendSeconds);
    void FireEvents(size_t layer, float from, float to, bool inclusive, uint32_t bindAt);
    void CallBehaviours(size_t layer, int state, int which);
    AnimatorStateInfo Info(size_t layer, int state, float normalized) const;
    float StateSpeed(const AnimatorStateDesc& s) const;

    std::shared_ptr<AnimatorController> controller;
    std::vector<Value> values;
    std::vector<Layer> layers;
    std::vector<size_t> behaviourBase;  // first behaviour slot of each layer
    std::vector<StateBehaviours> behaviours;
    uint32_t bindSerial = 0;  // bumped by every bind, rebind and sync: callbacks stop there
    uint32_t boundRevision = 0;
    bool everEnabled = false;
};

}  // namespace engine

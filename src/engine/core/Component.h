#pragma once
// Components carry behaviour. Lifecycle, in order: Awake (when the object first becomes
// active in the hierarchy), OnEnable, Start (before the first Update), Update, LateUpdate,
// OnDisable, OnDestroy. The frame order is written down in FrameOrder.h.
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // enabled and the object active in the hierarchy
    bool IsActiveAndEnabled() const { return running; }

    // Lifecycle hooks; the defaults do nothing.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, delivered to every component of both objects.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}

    // Application notifications, broadcast to every live component.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Hook flags, found at compile time by AddComponent<T>.
    static constexpr uint8_t HOOK_UPDATE = 1;
    static constexpr uint8_t HOOK_LATE_UPDATE = 2;

    template <typename T>
    static constexpr uint8_t HooksOf() {
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= HOOK_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= HOOK_LATE_UPDATE;
        return hooks;
    }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Lifecycle;

    GameObject* owner = nullptr;
    bool enabled = true;
    bool running = false;  // OnEnable delivered, OnDisable not yet
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool destroyed = false;  // OnDestroy delivered or pending removal
    uint8_t hooks = 0;
    int32_t updateSlot = -1;  // position in the engine's update list
    int32_t lateUpdateSlot = -1;
};

}  // namespace engine

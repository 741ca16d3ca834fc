#pragma once
// Scene singleton of the component kind. The instance is registered when it awakes;
// Instance() otherwise finds one in the loaded scenes or creates "(singleton) <Type>".
// A second instance destroys its own object. Derived types put their awake work in
// AwakeIfExist().
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "foundation/SingletonState.h"

template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance() { return foundation_detail::FindOrCreate(State::Get(), false); }

    static bool IsExist() {
        auto& s = State::Get();
        if (!s.instance) {
            if (T* found = engine::FindObjectOfType<T>()) s.instance = found;
        }
        return static_cast<bool>(s.instance);
    }

    void Awake() override {
        auto& s = State::Get();
        s.applicationIsQuitting = false;
        // Instance() may have registered this one before it awoke (made while a scene was
        // being built): it still owes its awake work.
        if (!s.instance || s.instance.Get() == static_cast<T*>(this)) {
            s.instance = static_cast<T*>(this);
            AwakeIfExist();
        } else {
            isDestroyByDuplicate = true;
            engine::Destroy(&GetGameObject());
        }
    }

    void OnDestroy() override {
        auto& s = State::Get();
        const engine::Scene* scene = GetGameObject().GetScene();
        const bool persistent = scene == &engine::Engine::Current().Scenes().PersistentScene();
        if (persistent && !isDestroyByDuplicate) s.applicationIsQuitting = true;
        if (s.instance.Get() == static_cast<T*>(this)) s.instance.Reset();
    }

    bool IsDestroyByDuplicate() const { return isDestroyByDuplicate; }

protected:
    virtual void AwakeIfExist() {}

private:
    using State = foundation_detail::SingletonState<T>;
    bool isDestroyByDuplicate = false;
};

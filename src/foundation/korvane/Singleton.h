#pragma once
// Persistent singleton of the component kind. Its awake step does not register the
// instance: the first Instance() call finds it, or creates one and keeps it across
// scene loads. Destroying one marks the application as quitting.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "foundation/SingletonState.h"

namespace Korvane {

template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        auto& s = State::Get();
        const std::string name(engine::TypeName<T>());
        if (s.applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + name +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.instance) {
            std::vector<T*> found;
            engine::FindObjectsOfType<T>(found);
            if (found.size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening "
                    "the scene might fix it.");
                s.instance = found[0];
                return found[0];
            }
            if (found.empty()) {
                engine::GameObject* object = engine::GameObject::Create("(singleton) " + name);
                T* created = object->AddComponent<T>();
                engine::DontDestroyOnLoad(*object);
                s.instance = created;
                engine::Log::Message("[Singleton] An instance of " + name + " is needed in the scene, so '" +
                                     object->Name() + "' was created with DontDestroyOnLoad.");
            } else {
                s.instance = found[0];
                engine::Log::Message("[Singleton] Using instance already created: " + found[0]->GetGameObject().Name());
            }
        }
        return s.instance.Get();
    }

    static bool IsExist() { return static_cast<bool>(State::Get().instance); }

    void Awake() override { State::Get().applicationIsQuitting = false; }

    void OnDestroy() override {
        auto& s = State::Get();
        s.applicationIsQuitting = true;
        if (s.instance.Get() == static_cast<T*>(this)) s.instance.Reset();
    }

private:
    using State = foundation_detail::SingletonState<T>;
};

}  // namespace Korvane

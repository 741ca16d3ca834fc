#pragma once
// Per-type state of the component singletons. It belongs to one engine boot: a new
// engine (a test, a restart) starts from a clean state.
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace foundation_detail {

template <typename T>
struct SingletonState {
    engine::Ref<T> instance;
    bool applicationIsQuitting = false;
    // Recursive: AddComponent runs the new instance's awake inside the lookup, and that awake
    // (or another singleton's it starts) may ask for this instance again.
    std::recursive_mutex lock;
    engine::Ref<engine::GameObject> making;  // the object whose component is being created
    uint64_t engineSerial = 0;

    static SingletonState& Get() {
        static SingletonState state;
        const uint64_t serial = engine::Engine::HasCurrent() ? engine::Engine::Current().Serial() : 0;
        if (state.engineSerial != serial) {
            state.instance.Reset();
            state.making.Reset();
            state.applicationIsQuitting = false;
            state.engineSerial = serial;
        }
        return state;
    }
};

// The shared lookup of both component kinds: refuse after quit, else find one in the
// loaded scenes, else create "(singleton) <Type>" (kept across loads when `persistent`).
// Asked again from inside the new instance's awake, it returns that instance.
template <typename T>
T* FindOrCreate(SingletonState<T>& s, bool persistent) {
    const std::string name(engine::TypeName<T>());
    if (s.applicationIsQuitting) {
        engine::Log::Warning("[Singleton] Instance '" + name +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (s.instance) return s.instance.Get();
    if (engine::GameObject* making = s.making.Get()) {
        if (T* being = making->template GetComponent<T>()) {
            s.instance = being;
            return being;
        }
    }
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
        s.making = object;
        T* created = object->template AddComponent<T>();
        s.making.Reset();
        if (persistent) engine::DontDestroyOnLoad(*object);
        s.instance = created;
        engine::Log::Message("[Singleton] An instance of " + name + " is needed in the scene, so '" + object->Name() +
                             "' was created with DontDestroyOnLoad.");
    } else {
        s.instance = found[0];
        engine::Log::Message("[Singleton] Using instance already created: " + found[0]->GetGameObject().Name());
    }
    return s.instance.Get();
}

}  // namespace foundation_detail

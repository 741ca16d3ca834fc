#pragma once
// What the program does before and beside any scene: the message router in the service
// registry (reset with the registry at every scene unload), 60 frames a second, no screen
// sleep, running in the background, and the internet watch (InternetWatch) that samples
// reachability once a second and pushes each change to InternetSubject. Once internet is
// first seen (within 60 s) the tracking-consent service is registered and started.
// Static; the watch runs on real time. Hears and raises no bus events.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/rx/Rx.h"

namespace Korvane {

class ApplicationStart {
public:
    static constexpr int TARGET_FPS = 60;
    static constexpr float INTERNET_WAIT_SECONDS = 60.0f;

    // Hooks both start-up steps to run before the first scene of this engine loads.
    static void Install();
    static void OnStartBeforeSceneLoad();
    static void RegisterServices();

    static bool IntenetAvaiable();
    // Each change of the sampled connectivity.
    static engine::rx::Subject<bool>& InternetSubject();
    static engine::rx::Observable<bool> internetObservable() { return InternetSubject().AsObservable(); }

    // A new persistent object named after T with a T on it.
    template <typename T>
    static T* RegisterMonoService() {
        engine::GameObject* object =
            engine::Engine::Current().Scenes().PersistentScene().CreateGameObject(std::string(engine::TypeName<T>()));
        return object->AddComponent<T>();
    }
    template <typename T>
    static T& RegisterService() {
        T& service = T::Instance();
        service.Initialize();
        return service;
    }

private:
    static void RegisterSceneEvent();
};

}  // namespace Korvane

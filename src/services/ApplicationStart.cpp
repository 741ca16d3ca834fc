/*
 * Prepares the program ahead of the first scene: Install hooks one callback that registers the
 * message router and scene-unload listener, then sets the application options and creates the
 * internet watch. The connectivity subject lives in state tied to the engine boot.
 */
#include "services/ApplicationStart.h"

#include "engine/core/Event.h"
#include "engine/platform/Application.h"
#include "foundation/korvane/MessageRouter.h"
#include "foundation/korvane/ServiceFactory.h"
#include "services/EngineScoped.h"
#include "services/InternetWatch.h"

namespace Korvane {
namespace {

struct StartState {
    std::shared_ptr<engine::rx::Subject<bool>> subject = std::make_shared<engine::rx::Subject<bool>>();
};

// A new engine boot gets a new subject, so subscriptions made in an earlier boot do not carry
// over.
StartState& State() {
    static EngineScoped<StartState> state;
    return state.Get();
}

void OnSceneUnloaded(engine::Scene&) {
    auto& services = ServiceFactory::Instance();
    // The router is found through the registry, so it has to be reset before the registry is.
    if (auto router = services.Resolve<MessageRouter>()) router->Reset();
    services.Reset();
}

}  // namespace

void ApplicationStart::Install() {
    engine::Engine::Current().Scenes().AddBeforeFirstSceneLoadHook([] {
        OnStartBeforeSceneLoad();
        RegisterServices();
    });
}

void ApplicationStart::OnStartBeforeSceneLoad() { RegisterSceneEvent(); }

void ApplicationStart::RegisterSceneEvent() {
    ServiceFactory::Instance().RegisterSingleton<MessageRouter>();
    engine::Engine::Current().Scenes().sceneUnloaded.AddListener(engine::Event<engine::Scene&>::Listener::Bind(&OnSceneUnloaded));
}

void ApplicationStart::RegisterServices() {
    engine::Application::SetRunInBackground(true);
    engine::Application::SetTargetFrameRate(TARGET_FPS);
    engine::Application::SetSleepTimeout(engine::Application::SLEEP_NEVER);
    RegisterMonoService<InternetWatch>();
}

// Any reachability other than NotReachable counts as available.
bool ApplicationStart::IntenetAvaiable() {
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

engine::rx::Subject<bool>& ApplicationStart::InternetSubject() { return *State().subject; }

}  // namespace Korvane

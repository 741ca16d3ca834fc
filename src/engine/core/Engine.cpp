#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/rx/TimerScheduler.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
Engine* current = nullptr;
uint64_t nextSerial = 1;
// Live engines in creation order, so the current one never points at a destroyed one.
std::vector<Engine*>& Live() {
    static std::vector<Engine*> live;
    return live;
}
}  // namespace

Engine::Engine(EngineConfig cfg) : config(cfg), previous(current) {
    current = this;
    Live().push_back(this);
    serial = nextSerial++;
    random = std::make_unique<Random>(config.seed);
    lifecycle = std::make_unique<Lifecycle>();
    routines = std::make_unique<RoutineScheduler>();
    tweens = std::make_unique<TweenManager>();
    timers = std::make_unique<TimerScheduler>();
    scenes = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    Engine* saved = current;
    current = this;
    scenes->UnloadAll();
    lifecycle->FlushDestroys();
    routines->Clear();
    tweens->Clear();
    timers->Clear();
    for (auto it = subsystems.rbegin(); it != subsystems.rend(); ++it) it->second.reset();
    subsystems.clear();
    scenes.reset();
    auto& live = Live();
    std::erase(live, this);
    for (Engine* e : live)
        if (e->previous == this) e->previous = previous;
    const bool previousAlive = std::find(live.begin(), live.end(), previous) != live.end();
    if (saved != this) current = saved;
    else current = previousAlive ? previous : (live.empty() ? nullptr : live.back());
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

Subsystem* Engine::FindSubsystem(std::type_index type) const {
    for (const auto& [t, s] : subsystems)
        if (t == type) return s.get();
    return nullptr;
}

void Engine::AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> subsystem, uint32_t phases) {
    Subsystem* raw = subsystem.get();
    subsystems.emplace_back(type, std::move(subsystem));
    for (size_t p = 0; p < phaseSystems.size(); ++p)
        if (phases & (1u << p)) phaseSystems[p].push_back(raw);
}

void Engine::RunPhase(FramePhase p) {
    phase = p;
    switch (p) {
        case FramePhase::Update:
            lifecycle->RunStarts();
            lifecycle->RunUpdates();
            break;
        case FramePhase::Routines:
            routines->Step();
            timers->Step();
            break;
        case FramePhase::Tweens:
            tweens->Update();
            break;
        case FramePhase::LateUpdate:
            lifecycle->RunLateUpdates();
            break;
        case FramePhase::EndOfFrame:
            routines->StepEndOfFrame();
            break;
        default:
            break;
    }
    // By index: a phase may create another subsystem of the same phase.
    auto& systems = phaseSystems[static_cast<size_t>(p)];
    for (size_t i = 0, n = systems.size(); i < n; ++i) systems[i]->OnPhase(p);
    if (p == FramePhase::Destroy) {
        lifecycle->FlushDestroys();
        scenes->StepAsyncLoads(clock.UnscaledDeltaTime());
        scenes->ApplyPendingLoad();
    }
}

void Engine::Step(float realDelta) {
    Engine* saved = current;
    current = this;
    inFrame = true;
    clock.Advance(realDelta);
    for (uint8_t p = 0; p < static_cast<uint8_t>(FramePhase::COUNT); ++p) RunPhase(static_cast<FramePhase>(p));
    inFrame = false;
    current = saved;
}

namespace {

template <typename F>
void ForEachLiveComponent(SceneManager& scenes, F&& f) {
    std::vector<Scene*> loaded;
    scenes.LoadedScenes(loaded);
    std::vector<Ref<Component>> all;
    for (Scene* scene : loaded) {
        for (GameObject* root : scene->RootGameObjects()) {
            std::vector<Component*> found;
            root->GetComponentsInChildren<Component>(found, true);
            for (Component* c : found) all.emplace_back(c);
        }
    }
    for (auto& ref : all)
        if (Component* c = ref.Get()) f(*c);
}

}  // namespace

void Engine::BroadcastApplicationPause(bool paused) {
    ForEachLiveComponent(*scenes, [paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::BroadcastApplicationFocus(bool focused) {
    ForEachLiveComponent(*scenes, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::BroadcastApplicationQuit() {
    quitting = true;
    ForEachLiveComponent(*scenes, [](Component& c) { c.OnApplicationQuit(); });
}

void Engine::NotifySceneUnloading(Scene& scene) {
    for (auto& [type, s] : subsystems) s->OnSceneUnloading(scene);
}

}  // namespace engine

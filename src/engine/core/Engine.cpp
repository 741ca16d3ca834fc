/*
 * Runs frames and owns what they need: the clock, lifecycle, scenes and subsystems. Step advances
 * the clock, then walks the frame steps in enum order; RunStep sends a few to the lifecycle or
 * scenes and the rest to the subsystem that claimed them. The current engine is a process-wide
 * pointer, which construction, Step and destruction switch so that hooks reach the engine they run
 * in.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StepTimes.h"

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

// The counter is shared by the whole process, so a subsystem type keeps one index across engines.
uint32_t NextSubsystemTypeIndex() {
    static uint32_t next = 0;
    return next++;
}

const char* FrameStepName(FrameStep step) {
    static const char* const NAMES[] = {
        "ApplicationEvents",
        "InputEvents",
        "Starts",
        "Updates",
        "Routines",
        "Timers",
        "Tweens",
        "Animators",
        "Crowd",
        "Physics",
        "LateUpdates",
        "Cameras",
        "UiLayout",
        "Render",
        "Audio",
        "EndOfFrameRoutines",
        "Destroys",
        "SceneLoads",
    };
    // Catches a step added without a name, but not names listed in the wrong order.
    static_assert(sizeof(NAMES) / sizeof(NAMES[0]) == static_cast<size_t>(FrameStep::COUNT));
    const auto i = static_cast<size_t>(step);
    return i < static_cast<size_t>(FrameStep::COUNT) ? NAMES[i] : "?";
}

// previous takes the old current engine before the body replaces it.
Engine::Engine(EngineConfig cfg) : config(cfg), random(cfg.seed), previous(current) {
    current = this;
    Live().push_back(this);
    serial = nextSerial++;
    lifecycle = std::make_unique<Lifecycle>();
    scenes = std::make_unique<SceneManager>();
}

Engine::~Engine() {
    Engine* saved = current;
    // Hooks run by the teardown may call Engine::Current(), so it has to name this engine even if
    // another was current.
    current = this;
    scenes->UnloadAll();
    // Runs while the subsystems still exist, because OnDisable and the like may look them up.
    lifecycle->FlushDestroys();
    // By index: a shutdown hook may still make a subsystem.
    for (size_t i = 0; i < subsystems.size(); ++i) subsystems[i]->OnShutdown();
    // Last made goes first, so a subsystem's destructor runs while those made before it are still
    // there.
    for (auto it = subsystems.rbegin(); it != subsystems.rend(); ++it) it->reset();
    subsystems.clear();
    byType.clear();
    scenes.reset();
    auto& live = Live();
    std::erase(live, this);
    // Relinks engines past this one: if A, B and C were made in turn, destroying B makes A the
    // previous of C.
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

void Engine::AddSubsystem(uint32_t typeIndex, std::unique_ptr<Subsystem> subsystem, uint32_t steps) {
    Subsystem* raw = subsystem.get();
    subsystems.push_back(std::move(subsystem));
    // Indices come from the process-wide counter, so the first subsystem made here may have index
    // 5; slots 0 to 4 then stay null, which FindSubsystem reports as not made.
    if (byType.size() <= typeIndex) byType.resize(typeIndex + 1, nullptr);
    byType[typeIndex] = raw;
    for (size_t k = 0; k < stepOwners.size(); ++k) {
        if (!(steps & (1u << k))) continue;
        assert(!stepOwners[k] && "two subsystems claim one frame step");
        stepOwners[k] = raw;
    }
}

void Engine::RunStep(FrameStep s) {
    step = s;
    switch (s) {
        case FrameStep::Starts: lifecycle->RunStarts(); break;
        case FrameStep::Updates: lifecycle->RunUpdates(); break;
        case FrameStep::LateUpdates: lifecycle->RunLateUpdates(); break;
        case FrameStep::Destroys: lifecycle->FlushDestroys(); break;
        case FrameStep::SceneLoads:
            scenes->StepAsyncLoads(clock.UnscaledDeltaTime());
            scenes->ApplyPendingLoad();
            break;
        default:
            if (Subsystem* owner = stepOwners[static_cast<size_t>(s)]) owner->OnFrameStep(s);
            break;
    }
}

void Engine::Step(float realDelta) {
    Engine* saved = current;
    current = this;
    inFrame = true;
    clock.Advance(realDelta);
    // Chosen once per frame, so timing switched on during a step begins with the next frame.
    if (!stepTimes) {
        for (uint8_t s = 0; s < static_cast<uint8_t>(FrameStep::COUNT); ++s) RunStep(static_cast<FrameStep>(s));
    } else {
        using ClockT = std::chrono::steady_clock;
        auto before = ClockT::now();
        for (uint8_t s = 0; s < static_cast<uint8_t>(FrameStep::COUNT); ++s) {
            RunStep(static_cast<FrameStep>(s));
            const auto after = ClockT::now();
            // Read again each step: a step may stop the timing.
            if (stepTimes) stepTimes->seconds[s] += std::chrono::duration<double>(after - before).count();
            // One clock reading ends this step and starts the next, so no time falls between them.
            before = after;
        }
        if (stepTimes) ++stepTimes->frames;
    }
    inFrame = false;
    current = saved;
}

namespace {

template <typename F>
void ForEachLiveComponent(SceneManager& scenes, F&& f) {
    std::vector<Scene*> loaded;
    scenes.LoadedScenes(loaded);
    // Collected as Refs before the first call, since a callback may destroy components or change
    // the hierarchy; those gone by their turn read as empty and are skipped.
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
    // Set before the broadcast so that IsQuitting() is already true inside the callbacks.
    quitting = true;
    ForEachLiveComponent(*scenes, [](Component& c) { c.OnApplicationQuit(); });
}

void Engine::NotifySceneUnloading(Scene& scene) {
    // By index, because a hook that makes a subsystem grows the vector and would invalidate
    // iterators.
    for (size_t i = 0; i < subsystems.size(); ++i) subsystems[i]->OnSceneUnloading(scene);
}

}  // namespace engine

#pragma once
// The engine instance: clocks, scenes, lifecycle, routines, tweens, timers, random and
// the subsystems of the other modules. One engine is current at a time; game code
// reaches it through static views (Time, SceneManager via Engine::Current()).
// An idle frame never allocates: lists are reused, compaction is in place.
#include <array>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/FrameOrder.h"
#include "engine/core/Subsystem.h"
#include "engine/time/Clock.h"

namespace engine {

class SceneManager;
class Lifecycle;
class RoutineScheduler;
class TweenManager;
class TimerScheduler;
class Random;

struct EngineConfig {
    bool headless = true;
    uint64_t seed = 1;
    float fixedDelta = 1.0f / 60.0f;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineConfig& Config() const { return config; }
    // Unique per engine instance in this process; lets static state notice a new boot.
    uint64_t Serial() const { return serial; }

    // One frame of the given real duration, in the order of FrameOrder.h.
    void Step(float realDelta);
    void StepFixed() { Step(config.fixedDelta); }
    FramePhase CurrentPhase() const { return phase; }
    bool InFrame() const { return inFrame; }

    Clock& GetClock() { return clock; }
    SceneManager& Scenes() { return *scenes; }
    Lifecycle& GetLifecycle() { return *lifecycle; }
    RoutineScheduler& Routines() { return *routines; }
    TweenManager& Tweens() { return *tweens; }
    TimerScheduler& Timers() { return *timers; }
    Random& GetRandom() { return *random; }

    // Created on first use; T names its phases with `static constexpr uint32_t PHASES`.
    template <typename T>
    T& GetSubsystem() {
        if (Subsystem* s = FindSubsystem(typeid(T))) return *static_cast<T*>(s);
        auto created = std::make_unique<T>();
        T& ref = *created;
        AddSubsystem(typeid(T), std::move(created), T::PHASES);
        return ref;
    }
    template <typename T>
    T* FindSubsystem() const {
        return static_cast<T*>(FindSubsystem(typeid(T)));
    }

    // Application notifications to every live component.
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();
    bool IsQuitting() const { return quitting; }

    void NotifySceneUnloading(Scene& scene);

private:
    Subsystem* FindSubsystem(std::type_index type) const;
    void AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> subsystem, uint32_t phases);
    void RunPhase(FramePhase p);

    EngineConfig config;
    Clock clock;
    FramePhase phase = FramePhase::Destroy;
    bool inFrame = false;
    bool quitting = false;
    std::unique_ptr<Random> random;
    std::unique_ptr<Lifecycle> lifecycle;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<TimerScheduler> timers;
    std::unique_ptr<SceneManager> scenes;
    std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> subsystems;
    std::array<std::vector<Subsystem*>, static_cast<size_t>(FramePhase::COUNT)> phaseSystems;
    Engine* previous = nullptr;
    uint64_t serial = 0;
};

}  // namespace engine

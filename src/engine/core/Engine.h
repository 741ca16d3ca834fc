#pragma once
// The engine instance: clocks, scenes, lifecycle, random and the subsystems of the other
// modules (routines, tweens, timers, physics...). One engine is current at a time; game
// code reaches it through static views (Time, SceneManager via Engine::Current()).
// An idle frame never allocates: lists are reused, compaction is in place.
#include <array>
#include <memory>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/core/FrameOrder.h"
#include "engine/core/Subsystem.h"

namespace engine {

class SceneManager;
class Lifecycle;
struct StepTimes;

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
    FramePhase CurrentPhase() const { return PhaseOf(step); }
    FrameStep CurrentStep() const { return step; }
    bool InFrame() const { return inFrame; }
    // While set, each frame adds the wall time of its steps to `sink` (caller-owned; nullptr stops).
    void SetStepTimes(StepTimes* sink) { stepTimes = sink; }

    Clock& GetClock() { return clock; }
    SceneManager& Scenes() { return *scenes; }
    Lifecycle& GetLifecycle() { return *lifecycle; }
    Random& GetRandom() { return random; }

    // Created on first use; T names its steps with `static constexpr uint32_t STEPS`.
    template <typename T>
    T& GetSubsystem() {
        if (T* found = FindSubsystem<T>()) return *found;
        auto created = std::make_unique<T>();
        T& ref = *created;
        AddSubsystem(SubsystemTypeIndex<T>(), std::move(created), T::STEPS);
        return ref;
    }
    template <typename T>
    T* FindSubsystem() const {
        const uint32_t index = SubsystemTypeIndex<T>();
        return index < byType.size() ? static_cast<T*>(byType[index]) : nullptr;
    }
    // The subsystem that runs a step, if any (for tools and tests).
    Subsystem* StepOwner(FrameStep s) const { return stepOwners[static_cast<size_t>(s)]; }

    // Application notifications to every live component.
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();
    bool IsQuitting() const { return quitting; }

    void NotifySceneUnloading(Scene& scene);

private:
    void AddSubsystem(uint32_t typeIndex, std::unique_ptr<Subsystem> subsystem, uint32_t steps);
    void RunStep(FrameStep s);

    EngineConfig config;
    Clock clock;
    FrameStep step = FrameStep::SceneLoads;
    bool inFrame = false;
    bool quitting = false;
    StepTimes* stepTimes = nullptr;
    Random random;
    std::unique_ptr<Lifecycle> lifecycle;
    std::unique_ptr<SceneManager> scenes;
    std::vector<std::unique_ptr<Subsystem>> subsystems;  // in creation order
    std::vector<Subsystem*> byType;                      // by SubsystemTypeIndex
    std::array<Subsystem*, static_cast<size_t>(FrameStep::COUNT)> stepOwners{};
    Engine* previous = nullptr;
    uint64_t serial = 0;
};

}  // namespace engine

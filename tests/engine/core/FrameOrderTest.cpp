// The whole order of one frame across every system, made in the reverse of that order.
#include <chrono>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StepTimes.h"
#include "engine/display/RenderWorld.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/rx/Rx.h"
#include "engine/rx/TimerScheduler.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Points at the running test's local list. Mark writes through it without a check, so it must be
// set before a callback that marks can run.
std::vector<std::string>* marks = nullptr;

// Joins the event with the step the engine is in, as in "update@Updates", so the test sees both
// the order and the step.
void Mark(const char* what) {
    marks->push_back(std::string(what) + "@" + FrameStepName(Engine::Current().CurrentStep()));
}

// Waits once and resumes in the Routines step of the next frame, so it must be started before the
// measured frame.
Routine AfterOneFrame() {
    co_await NextFrame{};
    Mark("routine");
}

// Started from Update, it resumes at the end of that same frame.
Routine AtTheEndOfTheFrame() {
    co_await WaitForEndOfFrame{};
    Mark("end-of-frame routine");
}

// Causes most of the later events of the measured frame: Update moves the ball into the trigger
// and starts a routine, LateUpdate asks for its own destruction and for a scene load.
class Probe : public Component {
public:
    Ref<Transform> mover;
    void OnApplicationPause(bool) override { Mark("pause notice"); }
    void Start() override { Mark("start"); }
    void Update() override {
        Mark("update");
        mover->SetPosition({0, 0, 0});  // into the trigger, seen by the physics step
        StartRoutine(*this, AtTheEndOfTheFrame());
    }
    void LateUpdate() override {
        Mark("late update");
        // Both calls here only ask: the object goes in the Destroys step and the scene is built in
        // SceneLoads, so the end-of-frame routine this component hosts still gets its turn before.
        Destroy(&GetGameObject());
        Engine::Current().Scenes().LoadScene("Next");
    }
    void OnDestroy() override { Mark("destroy"); }
};

// A routine needs a component to run on. This empty one hosts AfterOneFrame, so that routine does
// not depend on the probe, which is disabled when it starts.
class RoutineHost : public Component {};

// Goes on the moving ball, not on the trigger box, so it marks the moving side's notice.
class TriggerMark : public Component {
public:
    void OnTriggerEnter(Collider&) override { Mark("trigger"); }
};

class FrameOrderTest : public testing_support::TestWorld {};

template <typename T>
void Make(Engine& e) {
    // Asking for a subsystem makes it if it is not there yet, so the order of these calls is the
    // order of creation.
    e.GetSubsystem<T>();
}

}  // namespace

TEST_F(FrameOrderTest, OneFrameRunsEverySystemInTheTableOrderWhateverOrderTheyWereMadeIn) {
    // Made last step first.
    Make<AudioSystem>(E());
    Make<RenderWorld>(E());
    Make<EventSystem>(E());
    Make<CameraBrain>(E());
    Make<PhysicsWorld>(E());
    Make<Navigation>(E());
    Make<AnimationSystem>(E());
    Make<TweenManager>(E());
    Make<TimerScheduler>(E());
    Make<RoutineScheduler>(E());
    Make<Input>(E());
    Make<ApplicationService>(E());
    // Looks the systems up with FindSubsystem, as they all exist by now. RoutineScheduler is
    // listed twice, since it owns both the Routines and the EndOfFrameRoutines step.
    const std::pair<FrameStep, Subsystem*> owners[] = {
        {FrameStep::ApplicationEvents, E().FindSubsystem<ApplicationService>()},
        {FrameStep::InputEvents, E().FindSubsystem<Input>()},
        {FrameStep::Routines, E().FindSubsystem<RoutineScheduler>()},
        {FrameStep::Timers, E().FindSubsystem<TimerScheduler>()},
        {FrameStep::Tweens, E().FindSubsystem<TweenManager>()},
        {FrameStep::Animators, E().FindSubsystem<AnimationSystem>()},
        {FrameStep::Crowd, E().FindSubsystem<Navigation>()},
        {FrameStep::Physics, E().FindSubsystem<PhysicsWorld>()},
        {FrameStep::Cameras, E().FindSubsystem<CameraBrain>()},
        {FrameStep::UiLayout, E().FindSubsystem<EventSystem>()},
        {FrameStep::Render, E().FindSubsystem<RenderWorld>()},
        {FrameStep::Audio, E().FindSubsystem<AudioSystem>()},
        {FrameStep::EndOfFrameRoutines, E().FindSubsystem<RoutineScheduler>()},
    };
    for (const auto& [step, owner] : owners) EXPECT_EQ(E().StepOwner(step), owner) << FrameStepName(step);

    std::vector<std::string> seen;
    marks = &seen;
    E().Scenes().Register("Next", [](Scene&) { Mark("scene build"); });
    auto trigger = GameObject::Create("trigger")->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    GameObject* ball = GameObject::Create("ball");
    // Far from the trigger at the origin, so the overlap begins only when the probe's Update moves
    // the ball there.
    ball->GetTransform().SetPosition({50, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
    ball->AddComponent<TriggerMark>();
    GameObject* host = GameObject::Create("host");
    auto* hostComponent = host->AddComponent<Probe>();  // starts in the next frame
    hostComponent->mover = &ball->GetTransform();
    // Kept off during the settling step; otherwise its Start, Update and LateUpdate would run
    // there and the object would be gone before the measured frame.
    hostComponent->SetEnabled(false);
    Step();  // settles the physics of the new objects
    // Started after the settling step, so its wait of one frame ends in the measured one.
    StartRoutine(*GameObject::Create("routines")->AddComponent<RoutineHost>(), AfterOneFrame());

    // Everything from here to the Step is only lined up: the posted pause, the injected key, the
    // timer and the call with no delay are all handled inside the measured frame, each in its own
    // step.
    Input::Get().keyDown.AddListener([](Key) { Mark("key"); });
    rx::Timer(0.0f).Subscribe([](const int64_t&) { Mark("timer"); });
    DelayedCall(0.0f, [] { Mark("delayed call"); });
    hostComponent->SetEnabled(true);
    Application::PostEvent(ApplicationEvent::Pause);
    Input::Get().InjectKey(Key::Space, true);
    // Drops marks made during the setup, so the list holds the measured frame alone.
    seen.clear();
    Step();
    // The list ends with this test, so the pointer must not outlast it.
    marks = nullptr;

    const std::vector<std::string> expected = {
        "pause notice@ApplicationEvents",
        "key@InputEvents",
        "start@Starts",
        "update@Updates",
        "routine@Routines",
        "timer@Timers",
        "delayed call@Tweens",
        "trigger@Physics",
        "late update@LateUpdates",
        "end-of-frame routine@EndOfFrameRoutines",
        "destroy@Destroys",
        "scene build@SceneLoads",
    };
    // Compared as a whole, so a missing, extra or misplaced mark fails, as does one made in the
    // wrong step.
    EXPECT_EQ(seen, expected);
}

namespace {

// Holds its Update until the clock has moved on by WAIT, so that step's share is known.
class SlowUpdate : public Component {
public:
    static constexpr std::chrono::milliseconds WAIT{2};
    void Update() override {
        const auto until = std::chrono::steady_clock::now() + WAIT;
        while (std::chrono::steady_clock::now() < until) {
        }
    }
};

}  // namespace

TEST_F(FrameOrderTest, StepTimesAddUpEachStepOfTheFramesRunWhileSet) {
    GameObject::Create("slow")->AddComponent<SlowUpdate>();
    Step();  // its Start
    StepTimes times;
    // The engine keeps the address of this local object, so it has to be taken back before times
    // goes out of scope.
    E().SetStepTimes(&times);
    Step();
    Step();
    E().SetStepTimes(nullptr);
    // Runs with no times set and must not count, like the first step: four frames run, two are
    // recorded.
    Step();
    EXPECT_EQ(times.frames, 2u);
    const double waited = std::chrono::duration<double>(SlowUpdate::WAIT).count();
    // Two frames of at least 2 ms each give 0.004 s or more. There is no upper bound, because a
    // busy machine can stretch a frame.
    EXPECT_GE(times.Of(FrameStep::Updates), 2 * waited);
    times.Clear();
    EXPECT_EQ(times.frames, 0u);
    EXPECT_EQ(times.Total(), 0.0);
}

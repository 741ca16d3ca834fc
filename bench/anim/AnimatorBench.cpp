/*
 * Measures what one pass of the animation system costs for 200 animators that share a single
 * controller. The game objects live in a real engine, but the timed loop calls the system's
 * Animators step directly, so the rest of the frame stays out of the figure.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// A zombie-sized machine: two layers, a speed parameter, transitions and a hit-frame event.
std::shared_ptr<AnimatorController> Zombie() {
    auto c = std::make_shared<AnimatorController>("Zombie");
    c->AddTrigger("Attack").AddTrigger("Move").AddTrigger("Dead").AddFloat("RunSpeed", 1.0f).AddBool("Angry");
    // The reference is finished with before the second layer is added below, so it need not
    // survive the controller's layers growing.
    AnimatorLayerDesc& base = c->AddLayer("Base");
    base.AddState("Walk", 1.0f).SetLoop().SetSpeedParameter("RunSpeed");
    base.AddState("Attack", 0.8f).AddEvent(0.4f, "DoAttack");
    base.AddState("Dead", 1.5f);
    base.AddTransition("Walk", "Attack").If("Attack");
    base.AddTransition("Attack", "Walk").ExitTime(1.0f);
    base.AddTransition("Walk", "Walk").If("Move");
    base.AddAnyStateTransition("Dead").If("Dead");
    c->AddLayer("Hit", 0.0f).AddState("Flash", 0.3f).SetLoop();
    return c;
}

// One Animation phase with 200 animators; a fifth of them attack every other frame.
void BM_Update200Animators(benchmark::State& state) {
    Log::SetEnabled(false);
    Engine engine;
    auto controller = Zombie();
    std::vector<Animator*> animators;
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        auto* a = GameObject::Create("zombie")->AddComponent<Animator>();
        a->SetController(controller);
        a->onEvent.AddListener([&hits](const AnimationEvent&) { ++hits; });
        animators.push_back(a);
    }
    // One whole engine frame runs untimed first, so the new objects' first frame does not count.
    engine.StepFixed();
    AnimationSystem& system = engine.GetSubsystem<AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        // Frames 2, 4, 6 and so on set the trigger on indices 0, 5 up to 195, which is 40
        // animators; setting it is part of the timed work.
        if (++frame % 2 == 0)
            for (size_t i = 0; i < animators.size(); i += 5) animators[i]->SetTrigger("Attack");
        system.OnFrameStep(FrameStep::Animators);
    }
    benchmark::DoNotOptimize(hits);
    // The 200 must match the creation loop above, or the per-animator rate is wrong.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Update200Animators)->Unit(benchmark::kMicrosecond);

}  // namespace

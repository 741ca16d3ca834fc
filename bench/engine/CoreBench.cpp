/*
 * Times Engine::StepFixed under three loads: a tree of small components, a set of transform
 * tweens, and an empty engine as the baseline. A benchmark turns logging off, builds its own
 * Engine, fills it, steps once untimed so that first-step work stays out of the figure, then times
 * one step per iteration. The two loaded ones also report an item count, which gives a rate per
 * component or tween.
 */
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += Time::DeltaTime(); }
};

// One frame of the whole loop with 10 000 running components.
void BM_FrameWith10kComponents(benchmark::State& state) {
    Log::SetEnabled(false);
    Engine engine;
    // 100 parents with 100 children give 10 000 Spinners. The parents carry none, so the 10000
    // passed to SetItemsProcessed must follow these two loop bounds.
    for (int i = 0; i < 100; ++i) {
        GameObject* parent = GameObject::Create("p");
        for (int j = 0; j < 100; ++j) GameObject::Create("c", &parent->GetTransform())->AddComponent<Spinner>();
    }
    engine.StepFixed();
    for (auto _ : state) engine.StepFixed();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMicrosecond);

// 5 000 running tweens on transforms, stepped once per iteration.
void BM_FrameWith5000Tweens(benchmark::State& state) {
    Log::SetEnabled(false);
    Engine engine;
    // Set before the first tween is made, and above the 5 000 created below.
    engine.GetSubsystem<engine::TweenManager>().SetCapacity(6000, 10);
    for (int i = 0; i < 5000; ++i) {
        Transform& t = GameObject::Create("t")->GetTransform();
        DoMove(t, {static_cast<float>(i), 1, 0}, 1e6f).SetEase(Ease::InOutSine);
    }
    engine.StepFixed();
    for (auto _ : state) engine.StepFixed();
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_FrameWith5000Tweens)->Unit(benchmark::kMicrosecond);

// An idle frame: the fixed cost of the loop.
void BM_IdleFrame(benchmark::State& state) {
    Log::SetEnabled(false);
    Engine engine;
    engine.StepFixed();
    for (auto _ : state) engine.StepFixed();
}
BENCHMARK(BM_IdleFrame);

}  // namespace

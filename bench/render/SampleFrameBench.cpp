// Frame time with rendering: 500 boxes and 200 walking agents in a window. Needs a display
// (./test runs the benchmarks under a virtual X server); skipped without one.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/anim/Renderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

void BM_SampleFrame500Boxes200Agents(benchmark::State& state) {
    Log::SetEnabled(false);
    if (!Window::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Engine engine;
    Window window;
    if (!window.Open("Holdout bench", 540, 960)) {
        state.SkipWithError("no window");
        return;
    }
    auto& render = engine.GetSubsystem<RenderWorld>();
    render.Attach(window);
    Material crate;
    crate.name = "Crate";
    crate.color = Color::Hex(0xB07A45);
    render.AddMaterial(crate);
    Material walker;
    walker.name = "Walker";
    walker.color = Color::Hex(0x6FAF5A);
    render.AddMaterial(walker);

    for (int i = 0; i < 500; ++i) {
        GameObject* box = GameObject::Create("box");
        box->GetTransform().SetPosition({-25.0f + static_cast<float>(i % 25) * 2.0f, 0.5f, -25.0f + static_cast<float>(i / 25) * 2.5f});
        auto* r = box->AddComponent<MeshRenderer>();
        r->mesh = "Box";
        r->SetMaterial("Crate");
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* agent = GameObject::Create("agent");
        agent->GetTransform().SetPosition({-20.0f + static_cast<float>(i % 20) * 2.0f, 1.0f, -20.0f + static_cast<float>(i / 20) * 4.0f});
        auto* r = agent->AddComponent<MeshRenderer>();
        r->mesh = "Capsule";
        r->SetMaterial("Walker");
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->GetTransform().SetPositionAndRotation({0, 45, -40}, Transform::Euler({50, 0, 0}));
    cam->AddComponent<Camera>();

    for (int i = 0; i < 10; ++i) {
        engine.StepFixed();
        window.Swap();
    }
    double renderMs = 0.0;
    for (auto _ : state) {
        engine.StepFixed();
        window.Swap();
        renderMs += render.LastRenderMs();
    }
    state.counters["render_ms"] = renderMs / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = render.Stats().drawCalls;
    render.Detach();
}
BENCHMARK(BM_SampleFrame500Boxes200Agents)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

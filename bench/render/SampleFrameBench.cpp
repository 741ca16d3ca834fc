// Frame time with rendering: 500 boxes and 200 walking agents in a window. Needs a display
// (./test runs the benchmarks under a virtual X server); skipped without one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/display/RenderWorld.h"
#include "engine/display/Window.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSource.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/Renderer.h"
#include "kit/GameIcons.h"

using namespace engine;

namespace {

void BM_SampleFrame500Boxes200Agents(benchmark::State& state) {
    Log::SetEnabled(false);
    // Checked before the engine and window are built, so a machine without a display reports a
    // skip.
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
    render.SetSpriteIcons(GameIcons::Table());
    // Renderers below refer to materials by name, so these names must match the strings given to
    // SetMaterial.
    Material crate;
    crate.name = "Crate";
    crate.color = Color::Hex(0xB07A45);
    render.AddMaterial(crate);
    Material walker;
    walker.name = "Walker";
    walker.color = Color::Hex(0x6FAF5A);
    render.AddMaterial(walker);

    // A 60 m floor; 500 crates in rows (obstacles of the surface) and 200 agents walking
    // between the rows to random points.
    GameObject* floor = GameObject::Create("floor");
    // The slab is 0.2 thick and centred at -0.1, which puts its top at y = 0, the height the
    // crates and agents stand on.
    floor->GetTransform().SetPosition({0, -0.1f, 0});
    floor->GetTransform().SetLocalScale({60, 0.2f, 60});
    // The 60 x 0.2 x 60 extent is already in the transform's scale, so the source itself stays one
    // unit in size.
    floor->AddComponent<NavSource>()->size = glm::vec3(1);
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->mesh = "Box";
    for (int i = 0; i < 500; ++i) {
        GameObject* box = GameObject::Create("box");
        // 25 crates to a row and 20 rows: x runs from -27 to 27 and z from -27 to 26.2. Crate 30
        // is column 5 of row 1, at x = -15.75 and z = -24.2. The 0.5 height rests a unit box on
        // the floor.
        box->GetTransform().SetPosition(
            {-27.0f + static_cast<float>(i % 25) * 2.25f, 0.5f, -27.0f + static_cast<float>(i / 25) * 2.8f});
        auto* r = box->AddComponent<MeshRenderer>();
        r->mesh = "Box";
        r->SetMaterial("Crate");
        box->AddComponent<NavSource>()->kind = NavSource::Kind::Obstacle;
    }
    // Baked once the floor and crates exist, and before the agents, whose start and target points
    // are looked up on this mesh.
    GameObject::Create("surface")->AddComponent<NavSurface>()->BuildNavMesh();
    Random rng(11);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        GameObject* agent = GameObject::Create("agent");
        glm::vec3 p{0.0f};
        NavMesh::RandomPointInCircle({rng.Range(-25.0f, 25.0f), 0, rng.Range(-25.0f, 25.0f)}, 3.0f, p);
        agent->GetTransform().SetPosition(p);
        auto* a = agent->AddComponent<NavAgent>();
        a->SetRadius(0.35f);
        NavMesh::RandomPointInCircle({rng.Range(-25.0f, 25.0f), 0, rng.Range(-25.0f, 25.0f)}, 3.0f, p);
        a->SetDestination(p);
        agents.push_back(a);
        // The mesh sits on a child, so its scale and half-metre lift shape the capsule without
        // touching the agent's own transform, which stays at floor level.
        GameObject* body = GameObject::Create("body", &agent->GetTransform());
        body->GetTransform().SetLocalPosition({0, 0.5f, 0});
        body->GetTransform().SetLocalScale({0.6f, 0.5f, 0.6f});
        auto* r = body->AddComponent<MeshRenderer>();
        r->mesh = "Capsule";
        r->SetMaterial("Walker");
    }
    GameObject* cam = GameObject::Create("Main Camera");
    cam->GetTransform().SetPositionAndRotation({0, 45, -40}, Transform::Euler({50, 0, 0}));
    cam->AddComponent<Camera>();

    // Ten untimed frames let start-up work in the engine and renderer pass before measuring.
    for (int i = 0; i < 10; ++i) {
        engine.StepFixed();
        window.Swap();
    }
    double renderMs = 0.0, gatherMs = 0.0;
    size_t next = 0;
    for (auto _ : state) {
        engine.StepFixed();
        window.Swap();
        renderMs += render.LastRenderMs();
        gatherMs += render.LastGatherMs();
        // One agent is looked at per frame in turn, so each comes up every 200 frames. If it is
        // within 1 m of its goal it gets a new one, which keeps the crowd walking; this small cost
        // is part of the timed frame.
        NavAgent* a = agents[next++ % agents.size()];
        if (a->RemainingDistance() < 1.0f) {
            glm::vec3 p{0.0f};
            NavMesh::RandomPointInCircle({rng.Range(-25.0f, 25.0f), 0, rng.Range(-25.0f, 25.0f)}, 3.0f, p);
            a->SetDestination(p);
        }
    }
    // Both times are means over the run, while draw_calls below holds the figure of the last
    // frame.
    state.counters["render_ms"] = renderMs / static_cast<double>(state.iterations());
    state.counters["gather_ms"] = gatherMs / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = render.Stats().drawCalls;
    // Locals are destroyed in reverse order, so the window goes before the engine; the renderer
    // has to let go of it while it is still open.
    render.Detach();
}
// Wall-clock time is used because time spent waiting in Swap would not show up as CPU time of this
// thread.
BENCHMARK(BM_SampleFrame500Boxes200Agents)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

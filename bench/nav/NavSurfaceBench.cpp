// A rebake of the 60 m x 60 m base with 40 obstacles, alone and with 200 agents that
// keep their places and re-plan to their destinations.
#include <benchmark/benchmark.h>

#include "NavBenchScene.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Navigation.h"

using namespace engine;

namespace {

void BM_RebakeBase60x60With40Obstacles(benchmark::State& state) {
    Engine engine;
    Random rng(5);
    NavSurface* surface = nav_bench::BuildBase(40, rng);
    surface->BuildNavMesh();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = GameObject::Create("agent");
        glm::vec3 p{0.0f}, q{0.0f};
        NavMesh::RandomPointInCircle({rng.Range(-25.0f, 25.0f), 0, rng.Range(-25.0f, 25.0f)}, 4.0f, p);
        NavMesh::RandomPointInCircle({rng.Range(-25.0f, 25.0f), 0, rng.Range(-25.0f, 25.0f)}, 4.0f, q);
        o->GetTransform().SetPosition(p);
        o->AddComponent<NavAgent>()->SetDestination(q);
    }
    for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
    state.counters["polygons"] = engine.GetSubsystem<Navigation>().PolygonCount();
}
BENCHMARK(BM_RebakeBase60x60With40Obstacles)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

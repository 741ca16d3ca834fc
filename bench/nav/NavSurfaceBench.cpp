// Changes of the 60 m x 60 m base with 40 obstacles: a full rebake, alone and with 200
// agents that keep their places and re-plan; a refresh after a barrier breaks or is
// repaired (a carve), a pad's fence sinks or rises (a carve that moves), a room opens or
// closes (floor and walls: the layers under it), each with 200 agents walking; and a
// barrier refreshed with carving off (its tiles re-rasterised), for comparison.
#include <benchmark/benchmark.h>

#include "NavBenchScene.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Navigation.h"

using namespace engine;

namespace {

constexpr int WALKERS = 200;

void BM_RebakeBase60x60With40Obstacles(benchmark::State& state) {
    Engine engine;
    Random rng(5);
    NavSurface* surface = nav_bench::BuildBase(40, rng);
    surface->BuildNavMesh();
    nav_bench::AddWalkers(static_cast<int>(state.range(0)), rng);
    for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
    state.counters["polygons"] = engine.GetSubsystem<Navigation>().PolygonCount();
    state.counters["tiles"] = engine.GetSubsystem<Navigation>().TileCount();
}
BENCHMARK(BM_RebakeBase60x60With40Obstacles)->Arg(0)->Arg(WALKERS)->Unit(benchmark::kMillisecond);

GameObject* Barrier(const char* name, glm::vec3 at, glm::vec3 size, bool carving) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition(at);
    auto* s = o->AddComponent<NavSource>();
    s->kind = NavSource::Kind::Obstacle;
    s->size = size;
    s->carving = carving;
    return o;
}

// Each iteration makes one change and refreshes; the walkers step a frame between changes.
template <typename Change>
void Refresh(benchmark::State& state, bool carve, Change change) {
    Engine engine;
    Random rng(5);
    NavSurface* surface = nav_bench::BuildBase(40, rng);
    surface->settings.carveObstacles = carve;
    change(true);
    surface->BuildNavMesh();
    nav_bench::AddWalkers(WALKERS, rng);
    auto& nav = engine.GetSubsystem<Navigation>();
    for (int i = 0; i < 60; ++i) nav.Update(1.0f / 60.0f);
    bool on = false;
    const uint32_t replans = nav.ReplanCount();
    for (auto _ : state) {
        change(on);
        on = !on;
        benchmark::DoNotOptimize(surface->UpdateNavMesh());
        state.PauseTiming();
        nav.Update(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["replannedPerChange"] =
        static_cast<double>(nav.ReplanCount() - replans) / static_cast<double>(state.iterations());
    state.counters["fullBakes"] = nav.BakeCount() - nav.UpdateCount() - 1;
}

void BM_RefreshBarrierBreaksOrIsRepaired(benchmark::State& state) {
    GameObject* barrier = nullptr;
    Refresh(state, state.range(0) != 0, [&](bool on) {
        if (!barrier) barrier = Barrier("barrier", {3, 1, -5}, {2.5f, 2, 0.4f}, true);
        barrier->SetActive(on);
    });
}
BENCHMARK(BM_RefreshBarrierBreaksOrIsRepaired)->ArgName("carved")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_RefreshPadFenceMoves(benchmark::State& state) {
    GameObject* fence = nullptr;
    Refresh(state, true, [&](bool up) {
        if (!fence) fence = Barrier("fence", {-9, 0.1f, 9}, {1.6f, 0.4f, 1.6f}, true);
        fence->GetTransform().SetPosition({-9, up ? 0.1f : -0.45f, 9});
    });
}
BENCHMARK(BM_RefreshPadFenceMoves)->Unit(benchmark::kMicrosecond);

void BM_RefreshRoomOpensOrCloses(benchmark::State& state) {
    // A 6 m x 6 m room against the east edge: its floor and three walls, and the gate it opens.
    GameObject* room = nullptr;
    GameObject* gate = nullptr;
    Refresh(state, true, [&](bool closed) {
        if (!room) {
            room = GameObject::Create("room");
            auto piece = [room](glm::vec3 at, glm::vec3 size, NavSource::Kind kind) {
                GameObject* o = GameObject::Create("piece", &room->GetTransform());
                o->GetTransform().SetPosition(at);
                auto* s = o->AddComponent<NavSource>();
                s->kind = kind;
                s->size = size;
            };
            piece({33, -0.1f, 0}, {6, 0.2f, 6}, NavSource::Kind::Walkable);
            piece({33, 1, 3}, {6, 2, 0.4f}, NavSource::Kind::Obstacle);
            piece({33, 1, -3}, {6, 2, 0.4f}, NavSource::Kind::Obstacle);
            piece({36, 1, 0}, {0.4f, 2, 6}, NavSource::Kind::Obstacle);
            gate = Barrier("gate", {30, 1, 0}, {0.4f, 2, 2}, true);
        }
        room->SetActive(!closed);
        gate->SetActive(closed);
    });
}
BENCHMARK(BM_RefreshRoomOpensOrCloses)->Unit(benchmark::kMicrosecond);

}  // namespace

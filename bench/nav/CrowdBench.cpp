// One Navigation phase of a 60 Hz frame with 50, 200 and 500 agents walking the base, each
// sent to a new random point when it arrives. The crowd steps every other frame and the
// frames between draw its agents, so this is the mean of the two.
#include <benchmark/benchmark.h>

#include <vector>

#include "NavBenchScene.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Navigation.h"

using namespace engine;

namespace {

glm::vec3 RandomPoint(Random& rng) {
    glm::vec3 p;
    const glm::vec3 c{rng.Range(-nav_bench::HALF, nav_bench::HALF), 0, rng.Range(-nav_bench::HALF, nav_bench::HALF)};
    return NavMesh::RandomPointInCircle(c, 4.0f, p) ? p : glm::vec3(0.0f);
}

void BM_CrowdUpdate(benchmark::State& state) {
    Engine engine;
    Random rng(3);
    NavSurface* surface = nav_bench::BuildBase(40, rng);
    surface->BuildNavMesh();
    std::vector<NavAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = GameObject::Create("agent");
        o->GetTransform().SetPosition(RandomPoint(rng));
        auto* a = o->AddComponent<NavAgent>();
        a->SetRadius(0.4f);
        a->SetSpeed(3.0f);
        a->SetDestination(RandomPoint(rng));
        agents.push_back(a);
    }
    auto& nav = engine.GetSubsystem<Navigation>();
    constexpr float DT = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) nav.Update(DT);  // paths planned, crowd spread
    size_t next = 0;
    for (auto _ : state) {
        nav.Update(DT);
        // A few arrivals a frame get a new destination, as zombies re-target.
        for (int k = 0; k < 4; ++k) {
            NavAgent* a = agents[next++ % agents.size()];
            if (a->RemainingDistance() < 1.0f) a->SetDestination(RandomPoint(rng));
        }
    }
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

// A horde as a wave walks it: a block of agents crossing the base together to a point on the
// far side, and back once there. Neighbours walking abreast give avoidance nothing to do.
void BM_CrowdHordeCrosses(benchmark::State& state) {
    Engine engine;
    Random rng(4);
    NavSurface* surface = nav_bench::BuildBase(40, rng);
    surface->BuildNavMesh();
    const glm::vec3 ends[2] = {{-24, 0, 0}, {24, 0, 0}};
    std::vector<NavAgent*> agents;
    std::vector<int> heading;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = GameObject::Create("agent");
        const glm::vec3 at{-26.0f + static_cast<float>(i / 25) * 1.1f, 0, -13.2f + static_cast<float>(i % 25) * 1.1f};
        o->GetTransform().SetPosition(at);
        auto* a = o->AddComponent<NavAgent>();
        a->SetRadius(0.4f);
        a->SetSpeed(3.0f);
        a->SetDestination(ends[1] + glm::vec3(0, 0, rng.Range(-6.0f, 6.0f)));
        agents.push_back(a);
        heading.push_back(1);
    }
    auto& nav = engine.GetSubsystem<Navigation>();
    constexpr float DT = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) nav.Update(DT);
    size_t next = 0;
    for (auto _ : state) {
        nav.Update(DT);
        for (int k = 0; k < 8; ++k) {
            const size_t i = next++ % agents.size();
            if (agents[i]->RemainingDistance() >= 3.0f) continue;
            heading[i] = 1 - heading[i];
            agents[i]->SetDestination(ends[heading[i]] + glm::vec3(0, 0, rng.Range(-6.0f, 6.0f)));
        }
    }
}
BENCHMARK(BM_CrowdHordeCrosses)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

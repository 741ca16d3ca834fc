#pragma once
// The base the navigation figures are measured on: a 60 m x 60 m floor with 40 wall
// pieces and barrier-sized boxes scattered over it (seeded, so every run is the same). The
// barrier-sized boxes are carved, as the game's barriers are.
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSource.h"
#include "engine/nav/NavSurface.h"

namespace nav_bench {

constexpr float HALF = 30.0f;

inline engine::NavSurface* BuildBase(int obstacles, engine::Random& rng) {
    using namespace engine;
    GameObject* floor = GameObject::Create("floor");
    floor->GetTransform().SetPosition({0, -0.1f, 0});
    auto* f = floor->AddComponent<NavSource>();
    f->size = {2 * HALF, 0.2f, 2 * HALF};
    for (int i = 0; i < obstacles; ++i) {
        GameObject* o = GameObject::Create("obstacle");
        o->GetTransform().SetPosition({rng.Range(-HALF + 4, HALF - 4), 1, rng.Range(-HALF + 4, HALF - 4)});
        o->GetTransform().SetEulerAngles({0, i % 2 ? 90.0f : 0.0f, 0});
        auto* s = o->AddComponent<NavSource>();
        s->kind = NavSource::Kind::Obstacle;
        s->size = i % 4 == 0 ? glm::vec3(2, 2, 0.4f) : glm::vec3(rng.Range(3.0f, 8.0f), 2, 0.4f);
        s->carving = i % 4 == 0;
    }
    return GameObject::Create("surface")->AddComponent<NavSurface>();
}

// Agents at random places sent to random places, as a wave spread over the base.
inline void AddWalkers(int count, engine::Random& rng) {
    using namespace engine;
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::Create("agent");
        glm::vec3 p{0.0f}, q{0.0f};
        NavMesh::RandomPointInCircle({rng.Range(-25.0f, 25.0f), 0, rng.Range(-25.0f, 25.0f)}, 4.0f, p);
        NavMesh::RandomPointInCircle({rng.Range(-25.0f, 25.0f), 0, rng.Range(-25.0f, 25.0f)}, 4.0f, q);
        o->GetTransform().SetPosition(p);
        o->AddComponent<NavAgent>()->SetDestination(q);
    }
}

}  // namespace nav_bench

// Physics figures: a sphere overlap among 1 000 colliders, and one step with 500
// colliders moved by code (plus static zones and walls around them).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float HALF = 30.0f;  // a 60 m x 60 m base
constexpr int ENEMIES = 9;

// Makes a kinematic body, which is moved by code and not by forces. The index fixes the mix: odd
// ones go on the ENEMIES layer and every third gets a box, so 0 is a box on layer 0, 1 an enemy
// sphere, 2 a sphere on layer 0 and 3 an enemy box.
GameObject* Mover(Random& rng, int i) {
    GameObject* o = GameObject::Create("m");
    o->GetTransform().SetPosition({rng.Range(-HALF, HALF), 0, rng.Range(-HALF, HALF)});
    o->SetLayer(i % 2 ? ENEMIES : 0);
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    if (i % 3 == 0) o->AddComponent<BoxCollider>()->SetSize({0.6f, 2, 0.6f});
    else o->AddComponent<SphereCollider>()->SetRadius(0.4f);
    return o;
}

// Zones are triggers and walls are solid boxes at random yaw. Neither gets a Rigidbody, unlike the
// movers.
void StaticScenery(Random& rng, int zones, int walls) {
    for (int i = 0; i < zones; ++i) {
        GameObject* o = GameObject::Create("zone");
        o->GetTransform().SetPosition({rng.Range(-HALF, HALF), 0, rng.Range(-HALF, HALF)});
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({3, 1, 3});
        box->SetIsTrigger(true);
    }
    for (int i = 0; i < walls; ++i) {
        GameObject* o = GameObject::Create("wall");
        o->GetTransform().SetPosition({rng.Range(-HALF, HALF), 1, rng.Range(-HALF, HALF)});
        o->GetTransform().SetEulerAngles({0, rng.Range(0.0f, 180.0f), 0});
        o->AddComponent<BoxCollider>()->SetSize({6, 2, 0.4f});
    }
}

void BM_OverlapSphereAmong1000Colliders(benchmark::State& state) {
    Engine engine;
    Random rng(7);
    // 900 movers, 50 zones and 50 walls make the 1 000 colliders; 450 of the movers have an odd
    // index and so are enemies.
    for (int i = 0; i < 900; ++i) Mover(rng, i);
    StaticScenery(rng, 50, 50);
    // No physics step runs in this benchmark, so the positions set above are handed to the physics
    // side here, before the first query.
    Physics::SyncTransforms();
    Collider* hits[20];
    std::vector<glm::vec3> centres;
    // Drawn beforehand to keep the random generator out of the timing. The count must stay a power
    // of two, since the index wraps with & 255.
    for (int i = 0; i < 256; ++i) centres.push_back({rng.Range(-HALF, HALF), 0, rng.Range(-HALF, HALF)});
    size_t k = 0;
    int found = 0;
    for (auto _ : state) {
        // The mask lets only the ENEMIES layer through, and the buffer takes at most 20 hits. 450
        // enemies on 3 600 square metres are 0.125 per square metre, so a 5 m circle away from the
        // edges covers about 10 centres.
        found += Physics::OverlapSphere(centres[k++ & 255], 5.0f, hits, 20, 1u << ENEMIES);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphereAmong1000Colliders);

void BM_PhysicsStepWith500MovingColliders(benchmark::State& state) {
    Engine engine;
    Random rng(11);
    std::vector<Transform*> movers;
    std::vector<glm::vec3> velocity;
    for (int i = 0; i < 500; ++i) {
        movers.push_back(&Mover(rng, i)->GetTransform());
        velocity.push_back({rng.Range(-3.0f, 3.0f), 0, rng.Range(-3.0f, 3.0f)});
    }
    StaticScenery(rng, 40, 40);
    auto& world = engine.GetSubsystem<PhysicsWorld>();
    constexpr float DT = 1.0f / 60.0f;
    // An untimed first step, so the setup of the new bodies is not counted.
    world.Step(DT);
    for (auto _ : state) {
        for (size_t i = 0; i < movers.size(); ++i) {
            glm::vec3 p = movers[i]->Position() + velocity[i] * DT;
            // Only the velocity turns; the position may end slightly outside for one frame. At x =
            // 29.98 and 3 m/s a step of 0.05 gives 30.03, the sign flips, and the next step
            // returns to 29.98.
            if (p.x < -HALF || p.x > HALF) velocity[i].x = -velocity[i].x;
            if (p.z < -HALF || p.z > HALF) velocity[i].z = -velocity[i].z;
            movers[i]->SetPosition(p);
        }
        world.Step(DT);
    }
    // Read once after the loop, so it is the count left by the last step and not a mean.
    state.counters["pairs"] = static_cast<double>(world.TouchingPairCount());
}
BENCHMARK(BM_PhysicsStepWith500MovingColliders)->Unit(benchmark::kMicrosecond);

}  // namespace

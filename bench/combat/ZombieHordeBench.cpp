// 300 zombies of the three kinds from content/design.json at a 24 m base with eight barriers:
// smashing the barriers (argument 0; the barriers never break) or hunting the player, who runs
// in a circle inside, through the open doors (argument 1). Measured: one whole frame (crowd, animators, physics
// included), and the zombie components' own share of it (every Zombie's state step and ZombieLimbs' pose, the crowd
// excluded).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/Barrier.h"
#include "combat/BarrierPrefab.h"
#include "combat/Health.h"
#include "combat/PlayerTarget.h"
#include "combat/Zombie.h"
#include "combat/ZombieLimbs.h"
#include "combat/ZombiePrefab.h"
#include "data/DesignLoader.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/nav/NavSource.h"
#include "engine/nav/NavSurface.h"
#include "gameplay/GameLayers.h"

using namespace engine;

namespace {

constexpr int ZOMBIES = 300;
constexpr float HALF = 12.0f;  // of the base
constexpr float DOOR = 2.0f;

struct Horde {
    std::vector<Zombie*> zombies;
    std::vector<ZombieLimbs*> limbs;
    std::vector<Barrier*> barriers;
    NavSurface* surface = nullptr;
};

void Box(const glm::vec3& at, const glm::vec3& size, NavSource::Kind kind) {
    GameObject* o = GameObject::Create("block");
    o->GetTransform().SetPosition(at);
    auto* s = o->AddComponent<NavSource>();
    s->kind = kind;
    s->size = size;
}

// A square base, each wall with two doors a third of the way along, a ring of ground outside.
bool BuildBase(Engine& engine, Horde& horde) {
    std::vector<std::string> errors;
    if (!DesignLoader::LoadInto(engine.GetSubsystem<AssetRegistry>(), HOLDOUT_SOURCE_DIR "/content", errors))
        return false;
    GameLayers::Register();
    Box({0, -0.1f, 0}, {2 * HALF + 20, 0.2f, 2 * HALF + 20}, NavSource::Kind::Walkable);
    const float third = 2.0f * HALF / 3.0f;
    for (int side = 0; side < 4; ++side) {
        const glm::quat turn = Transform::Euler({0, 90.0f * static_cast<float>(side), 0});
        // Three wall pieces between and beside the doors, on the side's outer line.
        const float pieces[3][2] = {{-HALF, -third / 2 - DOOR / 2},
                                    {-third / 2 + DOOR / 2, third / 2 - DOOR / 2},
                                    {third / 2 + DOOR / 2, HALF}};
        for (const auto& p : pieces) {
            const float mid = (p[0] + p[1]) * 0.5f, length = p[1] - p[0];
            Box(turn * glm::vec3(mid, 1, -HALF), glm::abs(turn * glm::vec3(length, 2, 0.5f)),
                NavSource::Kind::Obstacle);
        }
        for (float x : {-third / 2, third / 2}) {
            GameObject* root =
                Instantiate(BarrierPrefab::Make(), turn * glm::vec3(x, 0, -HALF), turn * Transform::Euler({0, 180, 0}));
            horde.barriers.push_back(BarrierPrefab::Find(*root));
        }
    }
    horde.surface = GameObject::Create("map")->AddComponent<NavSurface>();
    return horde.surface->BuildNavMesh();
}

void Spawn(Horde& horde) {
    std::vector<Prefab> kinds;
    ZombiePrefab::ForDesignData(kinds);
    for (int i = 0; i < ZOMBIES; ++i) {
        GameObject* o = Instantiate(kinds[static_cast<size_t>(i) % kinds.size()]);
        o->SetActive(false);
        Barrier* b = horde.barriers[static_cast<size_t>(i) % horde.barriers.size()];
        auto* z = o->GetComponent<Zombie>();
        z->SetClosestBarrier(b);
        o->GetTransform().SetPosition(b->GetRandomPositionInsideBox());
        o->SetActive(true);
        horde.zombies.push_back(z);
        horde.limbs.push_back(o->GetComponent<ZombieLimbs>());
    }
}

// The player runs a 4 m circle, a lap every 6 s, so seekers re-target every frame.
void RunAround() {
    static int frame = 0;
    const float a = static_cast<float>(++frame) / 60.0f;
    if (Health* p = PlayerTarget::GetHealth())
        p->GetTransform().SetPosition({4.0f * std::cos(a), 0.0f, 4.0f * std::sin(a)});
}

// The field after a few seconds of play: at the barriers, or through the doors after the player.
bool SetUp(Engine& engine, Horde& horde, bool hunting) {
    if (!BuildBase(engine, horde)) return false;
    GameObject* player = GameObject::Create("Player");
    player->SetLayer(GameLayers::PLAYER);
    auto* health = player->AddComponent<Health>();
    health->maximumHealth = 1 << 30;
    health->invincibilityDur = 0.5f;
    PlayerTarget::Register(health);
    for (Barrier* b : horde.barriers) b->health->maximumHealth = 1 << 30;
    engine.StepFixed();
    Spawn(horde);
    if (hunting) {
        for (Barrier* b : horde.barriers) b->health->SetDeath();
        horde.surface->BuildNavMesh();
    }
    for (int i = 0; i < 10 * 60; ++i) {
        RunAround();
        engine.StepFixed();
    }
    return true;
}

void BM_ZombieHordeFrame(benchmark::State& state) {
    Engine engine;
    Horde horde;
    if (!SetUp(engine, horde, state.range(0) != 0)) {
        state.SkipWithError("the design data does not load or the base does not bake");
        return;
    }
    for (auto _ : state) {
        RunAround();
        engine.StepFixed();
    }
    PlayerTarget::Register(nullptr);
}
BENCHMARK(BM_ZombieHordeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ZombieHordeOwnShare(benchmark::State& state) {
    Engine engine;
    Horde horde;
    if (!SetUp(engine, horde, state.range(0) != 0)) {
        state.SkipWithError("the design data does not load or the base does not bake");
        return;
    }
    for (auto _ : state) {
        RunAround();
        for (Zombie* z : horde.zombies) z->Update();
        for (ZombieLimbs* l : horde.limbs) l->LateUpdate();
    }
    PlayerTarget::Register(nullptr);
}
BENCHMARK(BM_ZombieHordeOwnShare)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// The real game, booted as the binary boots it (App on a fresh temporary data directory, the
// main scene, headless, no rendering): one fixed frame of a level with 50, 150 and 300 zombies
// on the field, the same with 150 and 300 and ten guards, ten traps and a hundred shots in
// flight at work, and the bot playing levels 1 to 5 from a fresh store. Each frame's figure
// comes with its split by frame step ("us.Crowd", "us.Physics", ...).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AutoplayBot.h"
#include "base/GuardController.h"
#include "base/GuardPrefab.h"
#include "base/GuardWeapon.h"
#include "base/MapManager.h"
#include "base/Trap.h"
#include "base/TrapPrefab.h"
#include "base/UnlockGuard.h"
#include "base/ZombieObjectPooler.h"
#include "base/ZombieSpawner.h"
#include "combat/Barrier.h"
#include "combat/Health.h"
#include "combat/PlayerController.h"
#include "combat/Projectile.h"
#include "combat/Weapon.h"
#include "combat/Zombie.h"
#include "combat/ZombieKind.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StepTimes.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "foundation/PrefKeys.h"
#include "level/GPBrenvale.h"
#include "ScratchDir.h"

namespace {

using ClockT = std::chrono::steady_clock;

constexpr int32_t UNKILLABLE = 1 << 30;
constexpr int BOOT_FRAMES = 10;           // the scene's first frames, before the play button is pressed
constexpr int WAVE_FRAMES_MAX = 60 * 60;  // a level's own wave is fully out well within a minute
constexpr int WARM_UP_FRAMES = 20 * 60;   // long enough for the hunters to cross the room
constexpr int TIMED_FRAMES = 10 * 60;

// The game as `holdout --headless --data-dir <scratch>` starts it, main scene loaded.
struct Game {
    ScratchDir dir;
    std::unique_ptr<holdout::App> app;

    // `pastTutorial`: a player past the tutorial's steps, whose play button shows from the start.
    bool Boot(std::string& error, bool pastTutorial = false) {
        if (dir.Path().empty()) {
            error = "no temporary directory could be made";
            return false;
        }
        holdout::Options options;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dir.Path();
        options.contentDir = HOLDOUT_SOURCE_DIR "/content";
        app = std::make_unique<holdout::App>(options);
        if (!app->Boot()) {
            error = "the game did not boot (content or store; see stderr)";
            return false;
        }
        if (pastTutorial)
            for (std::string_view key : {PrefKeys::DRAG_TO_MOVE_TUTORIAL, PrefKeys::UNLOCK_ROOM_TUTORIAL,
                                         PrefKeys::UPGRADE_GUN_TUTORIAL, PrefKeys::REBUILD_TUTORIAL})
                PlayerSave::DoCompleteTutorial(key);
        app->GetEngine().Scenes().LoadSceneNow("Main");
        return true;
    }
    ~Game() {
        if (app) app->Shutdown();
        app.reset();  // closes the store before its folder goes
    }
    engine::Engine& GetEngine() { return app->GetEngine(); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) app->GetEngine().StepFixed();
    }
};

// The main scene after its first frames, or the benchmark skipped with why.
bool BootToBase(Game& game, benchmark::State& state) {
    std::string error;
    if (!game.Boot(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    game.Step(BOOT_FRAMES);
    return true;
}

bool Alive(const Zombie& z) {
    const Health* h = z.health.Get();
    return z.GetGameObject().ActiveInHierarchy() && h && h->currentHealth > 0;
}

struct FieldCount {
    int onField = 0;
    int hunting = 0;
    int smashing = 0;
};

FieldCount CountField(const ZombieObjectPooler& pool) {
    FieldCount c;
    for (const auto& kind : pool.pooledObjectsList)
        for (const engine::Ref<Zombie>& ref : kind) {
            const Zombie* z = ref.Get();
            if (!z || !Alive(*z)) continue;
            ++c.onField;
            c.hunting += z->zombieState == ZombieState::Seeking ? 1 : 0;
            c.smashing += z->zombieState == ZombieState::Smashing ? 1 : 0;
        }
    return c;
}

// Through the game's own health fields: every zombie the pools hold gets more hit points than a
// gun can take in a run, so hits land (flashes, bars, knock-back) and nobody dies.
void MakePoolsUnkillable(const ZombieObjectPooler& pool) {
    for (const auto& kind : pool.pooledObjectsList)
        for (const engine::Ref<Zombie>& ref : kind)
            if (Zombie* z = ref.Get(); z && z->health) z->health->maximumHealth = z->health->currentHealth = UNKILLABLE;
}

// Hit points lost by the field so far: what the gun has dealt since the pools were topped.
double DamageTaken(const ZombieObjectPooler& pool) {
    double lost = 0.0;
    for (const auto& kind : pool.pooledObjectsList)
        for (const engine::Ref<Zombie>& ref : kind)
            if (const Zombie* z = ref.Get(); z && z->health && Alive(*z))
                lost += static_cast<double>(z->health->maximumHealth - z->health->currentHealth);
    return lost;
}

void MakeUnkillable(Health* h) {
    if (h) h->maximumHealth = h->currentHealth = UNKILLABLE;
}

// The mix of kinds of the last wave of the first environment, as a deficit round robin, so 50
// zombies hold the same shares as 300.
int32_t NextKind(const std::array<int, ZOMBIE_KIND_COUNT>& share, std::array<int, ZOMBIE_KIND_COUNT>& taken,
                 int spawned) {
    int total = 0;
    for (int s : share) total += s;
    int32_t best = 0;
    double bestDeficit = -1e9;
    for (size_t k = 0; k < share.size(); ++k) {
        const double deficit =
            static_cast<double>(share[k]) * (spawned + 1) / std::max(total, 1) - static_cast<double>(taken[k]);
        if (deficit > bestDeficit) {
            bestDeficit = deficit;
            best = static_cast<int32_t>(k);
        }
    }
    ++taken[static_cast<size_t>(best)];
    return best;
}

struct Field {
    MapManager* map = nullptr;
    ZombieSpawner* spawner = nullptr;
    ZombieObjectPooler* pool = nullptr;
    GPBrenvale* gameplay = nullptr;
    Health* player = nullptr;
};

// The first level from a fresh store, started with the play button; once the level's own wave
// is out, the spawner sends more from its pools to its spawn boxes until `zombies` are on the
// field, then they play for WARM_UP_FRAMES.
//
// Steady field, by the game's own health fields rather than by pausing the clock: the player and
// every zombie get more hit points than the run can take, so hits land on both sides and nobody
// dies, the wave never clears and the level never ends. The first of the room's barriers keeps
// its design health and falls in the first seconds; the others get as many hit points, so about
// a third of the field streams through the broken door and hunts the player while the rest keep
// smashing. The count is checked again after the timed frames.
bool SetUpLevel(Game& game, int zombies, Field& f, std::string& error) {
    if (!game.Boot(error, true)) return false;
    game.Step(BOOT_FRAMES);
    const auto pressed = nlohmann::json::parse(game.app->GetConsole().Execute("play"));
    if (pressed.value("ok", false) != true) {
        error = "the play button did not start the level: " + pressed.dump();
        return false;
    }
    f.map = Tamsk::Utilities::MapManager();
    f.spawner = f.map ? f.map->zombieSpawner.Get() : nullptr;
    f.pool = ZombieObjectPooler::IsExist() ? ZombieObjectPooler::Instance() : nullptr;
    f.gameplay = dynamic_cast<GPBrenvale*>(Tamsk::Utilities::Gameplay());
    PlayerController* player = Tamsk::Utilities::Player();
    f.player = player ? player->health.Get() : nullptr;
    if (!f.spawner || !f.pool || !f.gameplay || !f.player || f.map->barrierListSpawnable.empty()) {
        error = "the main scene lacks its map, spawner, pools, gameplay, player or spawnable barriers";
        return false;
    }
    MakeUnkillable(f.player);
    for (size_t i = 1; i < f.map->barrierListSpawnable.size(); ++i)
        if (Barrier* b = f.map->barrierListSpawnable[i].Get()) MakeUnkillable(b->health.Get());

    for (int i = 0; i < WAVE_FRAMES_MAX && f.spawner->zombieSpawnedCount < f.spawner->totalZombieInWave; ++i) {
        MakePoolsUnkillable(*f.pool);
        game.Step(1);
    }
    MakePoolsUnkillable(*f.pool);

    const GameDatabase* db = Tamsk::Utilities::GameDB();
    const size_t row = static_cast<size_t>(GPBrenvale::CheckPoint[1] - 1);
    std::array<int, ZOMBIE_KIND_COUNT> share{1, 0, 0};
    if (db && row < db->mapData.zombieSpawnAmount.size()) {
        const auto& types = db->mapData.zombieSpawnAmount[row].zombieType;
        for (size_t k = 0; k < share.size() && k < types.size(); ++k) share[k] = types[k];
    }
    std::array<int, ZOMBIE_KIND_COUNT> taken{};
    int sent = 0;
    for (int onField = CountField(*f.pool).onField; onField < zombies;) {
        if (f.spawner->SpawnZombie(NextKind(share, taken, sent++))) ++onField;
        if (sent > 4 * zombies) {
            error = "the spawner would not put " + std::to_string(zombies) + " zombies on the field";
            return false;
        }
    }
    MakePoolsUnkillable(*f.pool);
    game.Step(WARM_UP_FRAMES);
    const FieldCount warm = CountField(*f.pool);
    if (warm.onField != zombies || warm.hunting == 0 || !f.gameplay->IsInGameplay) {
        error = "the field did not hold during the warm-up (or nobody got through the broken door)";
        return false;
    }
    return true;
}

// The split of a frame: mean microseconds per frame of each step that takes any, as counters
// named after the step ("us.Updates", "us.Crowd", ...).
void CountSteps(benchmark::State& state, const engine::StepTimes& steps) {
    if (steps.frames == 0) return;
    for (uint8_t s = 0; s < static_cast<uint8_t>(engine::FrameStep::COUNT); ++s) {
        const double us = steps.seconds[s] * 1e6 / static_cast<double>(steps.frames);
        if (us >= 0.5) state.counters[std::string("us.") + engine::FrameStepName(static_cast<engine::FrameStep>(s))] = us;
    }
}

// Times TIMED_FRAMES frames of the field set up before; false (the state skipped) when it
// changed meanwhile.
bool TimeLevelFrames(benchmark::State& state, Game& game, const Field& f, int zombies) {
    engine::Engine& engine = game.GetEngine();
    std::vector<double> frameUs;
    frameUs.reserve(static_cast<size_t>(state.max_iterations));
    double projectiles = 0.0;
    const double zombiesHurtBefore = DamageTaken(*f.pool);
    const int32_t playerHpBefore = f.player->currentHealth;
    engine::StepTimes steps;
    engine.SetStepTimes(&steps);
    for (auto _ : state) {
        const auto start = ClockT::now();
        engine.StepFixed();
        frameUs.push_back(std::chrono::duration<double, std::micro>(ClockT::now() - start).count());
        projectiles += static_cast<double>(f.gameplay->activeProj.size());
    }
    engine.SetStepTimes(nullptr);
    const FieldCount end = CountField(*f.pool);
    if (end.onField != zombies || !f.gameplay->IsInGameplay || f.player->currentHealth <= 0) {
        state.SkipWithError("the field changed while timing: the figure would not be of this many zombies");
        return false;
    }
    // Both sides still land hits: the guns (and traps) on the crowd, the hunters on the player.
    const double seconds = static_cast<double>(frameUs.size()) * static_cast<double>(engine.Config().fixedDelta);
    state.counters["gunDamagePerS"] = (DamageTaken(*f.pool) - zombiesHurtBefore) / seconds;
    state.counters["playerDamagePerS"] = static_cast<double>(playerHpBefore - f.player->currentHealth) / seconds;
    std::sort(frameUs.begin(), frameUs.end());
    const auto at = [&](double q) { return frameUs[static_cast<size_t>(q * static_cast<double>(frameUs.size() - 1))]; };
    state.counters["zombies"] = end.onField;
    state.counters["hunting"] = end.hunting;
    state.counters["smashing"] = end.smashing;
    state.counters["projectiles"] = projectiles / static_cast<double>(frameUs.size());
    state.counters["medianUs"] = at(0.5);
    state.counters["p95Us"] = at(0.95);
    state.counters["maxUs"] = frameUs.back();
    CountSteps(state, steps);
    return true;
}

void BM_LevelFrame(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    Game game;
    Field f;
    std::string error;
    if (!SetUpLevel(game, zombies, f, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    TimeLevelFrames(state, game, f, zombies);
}
BENCHMARK(BM_LevelFrame)->Arg(50)->Arg(150)->Arg(300)->Iterations(TIMED_FRAMES)->Unit(benchmark::kMicrosecond);

// The same field with DEFENDERS hired guards and DEFENDERS bought traps at work: the map's own
// posts and traps plus more made by their prefabs in the first room, guards along the room's
// middle, traps on the hunters' way from the doors to the player. Their shots fly with the
// gameplay's as the map's own guards' do.
constexpr int DEFENDERS = 10;
constexpr int DEFENDER_WARM_UP_FRAMES = 5 * 60;

bool AddDefenders(Game& game, const Field& f, std::vector<Weapon*>& guns, std::vector<Trap*>& traps,
                  std::string& error) {
    engine::GameObject* room = f.map->room.empty() ? nullptr : f.map->room[0].Get();
    if (!room) {
        error = "the map has no first room";
        return false;
    }
    for (int i = 0; i < DEFENDERS; ++i) {
        GuardController* g =
            static_cast<size_t>(i) < f.map->guard.size() ? f.map->guard[static_cast<size_t>(i)].Get() : nullptr;
        if (!g) {
            engine::GameObject* post =
                engine::GameObject::Create("BenchGuard" + std::to_string(i), &room->GetTransform());
            post->GetTransform().SetPosition({-9.0f + 2.0f * static_cast<float>(i), 0.0f, -6.0f});
            g = GuardPrefab::Attach(*post);
            g->level = 1;  // before it starts, as the map restores a record
            f.gameplay->AddWeaponProjToList(*g->guardWeapon->weapon);
        } else if (!g->IsUnlocked()) {
            if (engine::GameObject* stand = GuardPrefab::Stand(*g))
                stand->GetComponent<UnlockGuard>()->UnlockSuccessfully();
        }
        guns.push_back(g->guardWeapon->weapon.Get());
        Trap* t = static_cast<size_t>(i) < f.map->trap.size() ? f.map->trap[static_cast<size_t>(i)].Get() : nullptr;
        if (!t) {
            engine::GameObject* place =
                engine::GameObject::Create("BenchTrap" + std::to_string(i), &room->GetTransform());
            const float x = -7.5f + 3.0f * static_cast<float>(i % 6), z = i < 6 ? -9.0f : -12.5f;
            place->GetTransform().SetPosition({x, 0.0f, z});
            t = TrapPrefab::Attach(*place);
            t->isUnlocked = true;
        } else {
            t->UnlockTrap();
        }
        traps.push_back(t);
    }
    game.Step(DEFENDER_WARM_UP_FRAMES);
    MakePoolsUnkillable(*f.pool);
    return true;
}

// VOLLEY more shots in flight the whole time, as a fight with more guns has them: free
// projectiles of the guards' own pools (all but KEPT_FREE of each, so the guards keep firing), launched at
// a crawl from each post towards the room's doors, piercing so they keep meeting zombies, and
// stepped by the gameplay with every other shot.
constexpr int VOLLEY = 100;
constexpr int KEPT_FREE = 5;

int LaunchVolley(const Field& f, const std::vector<Weapon*>& guns) {
    const size_t barriers = f.map->barrierListSpawnable.size();
    int launched = 0;
    for (size_t g = 0; g < guns.size() && launched < VOLLEY; ++g) {
        Weapon* gun = guns[g];
        const int take = std::min(gun->FreeProjectileCount() - KEPT_FREE, VOLLEY - launched);
        for (int i = 0; i < take; ++i) {
            Projectile* p = gun->FreeProjectile();
            if (!p) break;
            const Barrier* door = f.map->barrierListSpawnable[(g + static_cast<size_t>(i)) % barriers].Get();
            p->speed = 0.05f;
            p->dealDamageMultipleTimes = true;
            p->GetGameObject().SetActive(true);
            p->destination = door ? door->GetTransform().Position() : gun->GetTransform().Position();
            p->destination.y = 1.0f;
            f.gameplay->activeProj.emplace_back(p);
            ++launched;
        }
    }
    return launched;
}

void BM_LevelFrameDefended(benchmark::State& state) {
    const int zombies = static_cast<int>(state.range(0));
    Game game;
    Field f;
    std::string error;
    std::vector<Weapon*> guns;
    std::vector<Trap*> traps;
    if (!SetUpLevel(game, zombies, f, error) || !AddDefenders(game, f, guns, traps, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (const int launched = LaunchVolley(f, guns); launched < VOLLEY) {
        error = "the guards' pools could spare only " + std::to_string(launched) + " shots of the volley";
        state.SkipWithError(error.c_str());
        return;
    }
    game.Step(1);
    const float gameStart = game.GetEngine().GetClock().Time();
    if (!TimeLevelFrames(state, game, f, zombies)) return;
    int firing = 0, busy = 0;
    for (const Weapon* w : guns) firing += w->LastFired > gameStart ? 1 : 0;
    for (const Trap* t : traps) busy += t->isDoingTween || t->isCharging ? 1 : 0;
    state.counters["guards"] = static_cast<double>(guns.size());
    state.counters["guardsFired"] = firing;  // during the timed frames
    state.counters["traps"] = static_cast<double>(traps.size());
    state.counters["trapsStrikingOrRecharging"] = busy;  // at the end
}
BENCHMARK(BM_LevelFrameDefended)->Arg(150)->Arg(300)->Iterations(TIMED_FRAMES)->Unit(benchmark::kMicrosecond);

// What the player's controller and the bot ask for every frame: the equipped gun, now read from
// the store only after it changed, against the store read it used to make each time.
void BM_EquippedGunOfTheRunningGame(benchmark::State& state) {
    Game game;
    if (!BootToBase(game, state)) return;
    const PlayerController* player = Tamsk::Utilities::Player();
    if (!player || !player->CurrentWeapon()) {
        state.SkipWithError("the main scene has no armed player");
        return;
    }
    if (state.range(0) == 0)
        for (auto _ : state) benchmark::DoNotOptimize(player->CurrentWeapon());
    else
        for (auto _ : state) benchmark::DoNotOptimize(PlayerSave::GetWeaponIsUsing());
}
BENCHMARK(BM_EquippedGunOfTheRunningGame)->ArgName("storeRead")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// The bot's check for a panel that is not there, in the main scene: by its path only, against
// the path-or-name search that walks the whole scene when the path finds nothing.
void BM_MissingPanelLookup(benchmark::State& state) {
    Game game;
    if (!BootToBase(game, state)) return;
    const std::string path = "RateGameDialog/Panel/Later";
    if (state.range(0) == 0)
        for (auto _ : state) benchmark::DoNotOptimize(engine::FindGameObjectByPath(path));
    else
        for (auto _ : state) benchmark::DoNotOptimize(engine::FindGameObject(path));
}
BENCHMARK(BM_MissingPanelLookup)->ArgName("wholeScene")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The bot plays the first five levels from a fresh store with the player's inputs only; the
// iteration time is the wall time of the whole run.
void BM_AutoplayFirstLevels(benchmark::State& state) {
    constexpr int LEVELS = 5;
    for (auto _ : state) {
        Game game;
        std::string error;
        if (!game.Boot(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::Engine& engine = game.GetEngine();
        holdout::AutoplayBot bot(engine);
        int won = 0, lost = 0, timeouts = 0;
        const auto start = ClockT::now();
        const double gameStart = engine.GetClock().Time();
        const int played = bot.Play(
            LEVELS,
            [&engine] {
                engine.StepFixed();
                return !engine::Application::IsQuitRequested();
            },
            [&](const holdout::AutoplayBot::LevelResult& r) {
                if (r.result == "won") ++won;
                else if (r.result == "lost") ++lost;
                else ++timeouts;
            });
        const double wall = std::chrono::duration<double>(ClockT::now() - start).count();
        const double gameSeconds = engine.GetClock().Time() - gameStart;
        state.SetIterationTime(wall);
        if (played != LEVELS || gameSeconds <= 0.0) {
            state.SkipWithError("the bot did not finish five levels");
            return;
        }
        state.counters["levels"] = played;
        state.counters["won"] = won;
        state.counters["lost"] = lost;
        state.counters["timeouts"] = timeouts;
        state.counters["storedLevel"] = PlayerSave::CurrentGameLevel();
        state.counters["gameSeconds"] = gameSeconds;
        state.counters["wallSecondsPerGameMinute"] = wall / gameSeconds * 60.0;
    }
}
BENCHMARK(BM_AutoplayFirstLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

// A fight frame in the window: the real game (App on a fresh temporary data directory, the main
// scene, past the tutorial) drawing into a 540 x 960 window, the first level started with 150
// zombies on the field, the map's guards hired and shooting, the gun firing, the HUD up. Every
// side is given more hit points than the run can take, so the field holds while timing.
// Per frame: the simulation, the engine's drawing work (scene walk and batching, then GL
// submission, of which placeMs places and lights small meshes on the CPU) and the swap, which
// waits for the rasteriser. Needs a display (./test runs the
// benchmarks under a virtual X server; scripts/window-bench runs this one alone); skipped
// without one. With HOLDOUT_FIGHT_PNG set, the last timed frame is written there as a PNG.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "base/GuardController.h"
#include "base/GuardPrefab.h"
#include "base/MapManager.h"
#include "base/UnlockGuard.h"
#include "base/ZombieObjectPooler.h"
#include "base/ZombieSpawner.h"
#include "combat/Barrier.h"
#include "combat/Health.h"
#include "combat/PlayerController.h"
#include "combat/Zombie.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/display/RenderWorld.h"
#include "engine/display/Screenshot.h"
#include "engine/display/Window.h"
#include "foundation/PrefKeys.h"
#include "level/GPBrenvale.h"

namespace {

using FightClock = std::chrono::steady_clock;

constexpr int FIELD = 150;
constexpr int32_t TOUGH = 1 << 30;
constexpr int SETTLE_FRAMES = 12 * 60;  // the hunters cross the room and the guards find targets

void Toughen(Health* h) {
    if (h) h->maximumHealth = h->currentHealth = TOUGH;
}

int ToughenField(const ZombieObjectPooler& pool) {
    int alive = 0;
    for (const auto& kind : pool.pooledObjectsList)
        for (const engine::Ref<Zombie>& ref : kind) {
            Zombie* z = ref.Get();
            if (!z || !z->health) continue;
            Toughen(z->health.Get());
            alive += z->GetGameObject().ActiveInHierarchy() ? 1 : 0;
        }
    return alive;
}

double Percentile(std::vector<double>& v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

void BM_FightFrameWindow(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    if (!engine::Window::DisplayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "holdout-fight-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary directory could be made");
        return;
    }
    struct Cleanup {
        std::string path;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } cleanup{dir};
    engine::Window window;
    if (!window.Open("Holdout bench", 540, 960)) {
        state.SkipWithError("no window");
        return;
    }
    holdout::Options options;
    options.headless = true;  // the window is opened here, as the runner would
    options.quiet = true;
    options.dataDir = dir;
    options.contentDir = HOLDOUT_SOURCE_DIR "/content";
    auto app = std::make_unique<holdout::App>(options);
    if (!app->Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    engine::Engine& engine = app->GetEngine();
    auto& render = engine.GetSubsystem<engine::RenderWorld>();
    if (!render.Attach(window)) {
        state.SkipWithError("GL did not start");
        return;
    }
    app->OnWindowOpened(window);
    for (std::string_view key : {PrefKeys::DRAG_TO_MOVE_TUTORIAL, PrefKeys::UNLOCK_ROOM_TUTORIAL,
                                 PrefKeys::UPGRADE_GUN_TUTORIAL, PrefKeys::REBUILD_TUTORIAL})
        PlayerSave::DoCompleteTutorial(key);
    engine.Scenes().LoadSceneNow("Main");
    const auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.StepFixed();
            window.Swap();
        }
    };
    step(10);
    const auto pressed = nlohmann::json::parse(app->GetConsole().Execute("play"));
    MapManager* map = Tamsk::Utilities::MapManager();
    ZombieSpawner* spawner = map ? map->zombieSpawner.Get() : nullptr;
    ZombieObjectPooler* pool = ZombieObjectPooler::IsExist() ? ZombieObjectPooler::Instance() : nullptr;
    auto* gameplay = dynamic_cast<GPBrenvale*>(Tamsk::Utilities::Gameplay());
    PlayerController* player = Tamsk::Utilities::Player();
    if (pressed.value("ok", false) != true || !spawner || !pool || !gameplay || !player) {
        state.SkipWithError("the level did not start with its map, spawner, pools and player");
        return;
    }
    Toughen(player->health.Get());
    // The first barrier falls so hunters come through; the others hold.
    for (size_t i = 1; i < map->barrierListSpawnable.size(); ++i)
        if (Barrier* b = map->barrierListSpawnable[i].Get()) Toughen(b->health.Get());
    for (const auto& ref : map->guard)
        if (GuardController* g = ref.Get(); g && !g->IsUnlocked())
            if (engine::GameObject* stand = GuardPrefab::Stand(*g))
                if (auto* unlock = stand->GetComponent<UnlockGuard>()) unlock->UnlockSuccessfully();
    int alive = ToughenField(*pool);
    for (int tries = 0; alive < FIELD && tries < 4 * FIELD; ++tries)
        if (spawner->SpawnZombie(tries % 3)) alive = ToughenField(*pool);
    step(SETTLE_FRAMES);
    alive = ToughenField(*pool);

    std::vector<double> frame, sim, gather, place, submit, swap;
    const size_t n = static_cast<size_t>(state.max_iterations);
    for (auto* v : {&frame, &sim, &gather, &place, &submit, &swap}) v->reserve(n);
    double projectiles = 0.0;
    for (auto _ : state) {
        const auto start = FightClock::now();
        engine.StepFixed();
        const auto stepped = FightClock::now();
        window.Swap();
        const auto shown = FightClock::now();
        const double stepMs = std::chrono::duration<double, std::milli>(stepped - start).count();
        frame.push_back(std::chrono::duration<double, std::milli>(shown - start).count());
        swap.push_back(std::chrono::duration<double, std::milli>(shown - stepped).count());
        gather.push_back(render.LastGatherMs());
        place.push_back(render.Stats().placeMs);
        submit.push_back(render.LastRenderMs() - render.LastGatherMs());
        sim.push_back(stepMs - render.LastRenderMs());
        projectiles += static_cast<double>(gameplay->activeProj.size());
    }
    if (const char* png = std::getenv("HOLDOUT_FIGHT_PNG"); png && *png) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        std::string error;
        engine.StepFixed();  // read back before the swap
        if (!render.Capture(rgba, w, h) || !engine::WritePng(png, w, h, rgba, error))
            state.SkipWithError(("the frame could not be written: " + error).c_str());
    }
    state.counters["zombies"] = alive;
    state.counters["projectiles"] = projectiles / static_cast<double>(std::max<size_t>(frame.size(), 1));
    state.counters["drawCalls"] = render.Stats().drawCalls;
    state.counters["instances"] = render.Stats().instances;
    state.counters["uiQuads"] = render.Stats().uiQuads;
    state.counters["triangles"] = render.Stats().triangles;
    state.counters["frameMs"] = Percentile(frame, 0.5);
    state.counters["frameP95Ms"] = Percentile(frame, 0.95);
    state.counters["simMs"] = Percentile(sim, 0.5);
    state.counters["gatherMs"] = Percentile(gather, 0.5);
    state.counters["gatherP95Ms"] = Percentile(gather, 0.95);
    state.counters["placeMs"] = Percentile(place, 0.5);
    state.counters["submitMs"] = Percentile(submit, 0.5);
    state.counters["swapMs"] = Percentile(swap, 0.5);
    render.Detach();
    app->Shutdown();
}
BENCHMARK(BM_FightFrameWindow)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

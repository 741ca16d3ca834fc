// Start-up and memory of the real game: the binary of the same build run as a player runs it
// (headless, a store already made by an earlier run), timed from spawn to exit with one frame
// of Main, and its peak resident memory; the same boot in process split into its stages; and
// the peak memory of a process that plays a whole level with the bot.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "ScratchDir.h"

extern char** environ;

namespace {

using ClockT = std::chrono::steady_clock;

struct Run {
    bool ok = false;
    double seconds = 0.0;
    double peakMb = 0.0;
};

// The game binary with `args`, its output to `out` (thrown away by default); its wall time and
// peak resident set. The set a spawned child reports starts from this process's own (it runs
// in its memory until it replaces itself), so it is an upper bound: a run that prints its own
// peak is read from its output instead.
Run RunGame(const std::vector<std::string>& args, const char* out = "/dev/null") {
    std::vector<std::string> all = {HOLDOUT_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = ClockT::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(ClockT::now() - start).count();
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// One frame of Main, headless, then exit: what a player waits for, and then some (the exit).
void BM_ColdStartToFirstMainFrame(benchmark::State& state) {
    ScratchDir dir;
    const std::vector<std::string> args = {"--headless", "--quiet", "--data-dir", dir.Path(), "--seconds", "0.0167"};
    if (dir.Path().empty() || !RunGame(args).ok) {  // makes the store, untimed
        state.SkipWithError("the game did not run (see it run by hand)");
        return;
    }
    double peak = 0.0;
    for (auto _ : state) {
        const Run run = RunGame(args);
        if (!run.ok) {
            state.SkipWithError("the game failed to start");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMb);
    }
    state.counters["peakMBUpperBound"] = peak;
}
BENCHMARK(BM_ColdStartToFirstMainFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The same start in this process, by stage: the App (its sounds and commands), the boot
// (content, store, analytics, ads), the main scene's build and its first frame.
void BM_BootStages(benchmark::State& state) {
    double made = 0, booted = 0, loaded = 0, framed = 0;
    for (auto _ : state) {
        ScratchDir dir;
        holdout::Options options;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dir.Path();
        options.contentDir = HOLDOUT_SOURCE_DIR "/content";
        const auto t0 = ClockT::now();
        auto app = std::make_unique<holdout::App>(options);
        const auto t1 = ClockT::now();
        if (!app->Boot()) {
            state.SkipWithError("the game did not boot");
            return;
        }
        const auto t2 = ClockT::now();
        app->GetEngine().Scenes().LoadSceneNow("Main");
        const auto t3 = ClockT::now();
        app->GetEngine().StepFixed();
        const auto t4 = ClockT::now();
        state.SetIterationTime(std::chrono::duration<double>(t4 - t0).count());
        const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        made += ms(t0, t1);
        booted += ms(t1, t2);
        loaded += ms(t2, t3);
        framed += ms(t3, t4);
        app->Shutdown();
        app.reset();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms.App"] = made / n;
    state.counters["ms.Boot"] = booted / n;
    state.counters["ms.MainScene"] = loaded / n;
    state.counters["ms.FirstFrame"] = framed / n;
}
BENCHMARK(BM_BootStages)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A process that boots and has the bot play the first level from a fresh store: its peak
// resident memory (the summary's own `peakMemoryMB`) is a level's.
void BM_LevelPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        ScratchDir dir;
        const std::string out = dir.Path() + "/out.jsonl";
        const Run run =
            RunGame({"--headless", "--quiet", "--data-dir", dir.Path() + "/data", "--autoplay", "1"}, out.c_str());
        std::ifstream in(out);
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        const auto summary = nlohmann::json::parse(last, nullptr, false);
        if (!run.ok || !summary.is_object() || !summary.contains("peakMemoryMB")) {
            state.SkipWithError("the bot's run failed or printed no summary");
            return;
        }
        state.SetIterationTime(run.seconds);
        state.counters["peakMB"] = summary["peakMemoryMB"].get<double>();
        state.counters["peakMBUpperBound"] = run.peakMb;
    }
}
BENCHMARK(BM_LevelPeakMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

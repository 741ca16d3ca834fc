#include "app/App.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/ConsoleCommands.h"
#include "app/DataBoot.h"
#include "app/MainScene.h"
#include "app/SheetCommand.h"
#include "app/StoreCommands.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/store/Prefs.h"

namespace holdout {

App::App(const Options& opts) : options(opts) {
    engine::Log::SetEnabled(!options.quiet);
    engine::EngineConfig config;
    config.headless = true;
    config.seed = options.seed;
    engine = std::make_unique<engine::Engine>(config);
    RegisterScenes();
    RegisterCommands();
}

App::~App() = default;

void App::RegisterScenes() {
    auto& scenes = engine->Scenes();
    scenes.Register("Preload", nullptr);
    scenes.Register("Main", BuildMainScene);
    scenes.Register("Menu", nullptr);
}

void App::RegisterCommands() {
    RegisterCoreCommands(console, *engine);
    RegisterStoreCommands(console, *engine);
}

bool App::Boot() {
    // A broken design file stops the start before the store is touched.
    std::string error;
    const std::string contentDir = ResolveContentDir(options, error);
    if (contentDir.empty()) {
        std::fprintf(stderr, "holdout: %s\n", error.c_str());
        return false;
    }
    return LoadDesignContent(*engine, contentDir) && OpenPreferenceStore(*engine, options);
}

void App::Shutdown() {
    engine->BroadcastApplicationQuit();
    engine::Prefs::Flush();
}

uint64_t App::RunHeadless(float seconds, double& meanFrameMs) {
    const uint64_t frames = static_cast<uint64_t>(std::llround(seconds / engine->Config().fixedDelta));
    using ClockT = std::chrono::steady_clock;
    const auto start = ClockT::now();
    for (uint64_t i = 0; i < frames; ++i) engine->StepFixed();
    const double ms = std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
    meanFrameMs = frames ? ms / static_cast<double>(frames) : 0.0;
    return frames;
}

void App::RunConsole(std::istream& in, std::ostream& out) { console.Run(in, out); }

int RunMain(int argc, char** argv) {
    Options options;
    int exitCode = 0;
    if (!ParseOptions(argc, argv, options, exitCode)) return exitCode;
    if (options.command == "validate-content") return RunValidateContent(options);
    if (options.command == "sheet") return RunSheetCommand(options);
    App app(options);
    if (!app.Boot()) return 1;
    app.GetEngine().Scenes().LoadSceneNow("Main");
    if (options.console) {
        app.RunConsole(std::cin, std::cout);
        app.Shutdown();
        return 0;
    }
    double meanMs = 0.0;
    const uint64_t frames = app.RunHeadless(options.seconds, meanMs);
    std::printf("headless: scene %s, %llu frames run, mean frame cost %.4f ms\n",
                app.GetEngine().Scenes().ActiveScene()->Name().c_str(), static_cast<unsigned long long>(frames), meanMs);
    app.Shutdown();
    return 0;
}

}  // namespace holdout

#include "app/App.h"

#include "app/AckChannel.h"
#include "app/AnalyticsCommand.h"
#include "app/MapPreview.h"
#include "app/AutoplayBot.h"
#include "app/BooksCheck.h"
#include "app/BotCommands.h"
#include "data/PlayerSave.h"
#include "ui/DialogCommands.h"
#include "ui/GameCommands.h"
#include "ui/InventoryCommands.h"
#include "ui/OfferCommands.h"
#include "ui/TutorialCommands.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>
#include <cstdio>
#include <iostream>

#include "app/DataBoot.h"
#include "app/MainScene.h"
#include "app/MenuScene.h"
#include "app/PreloadScene.h"
#include "app/SampleScene.h"
#include "app/SheetCommand.h"
#include "app/WindowRunner.h"
#include "base/BaseCommands.h"
#include "combat/AudioManager.h"
#include "combat/AudioManagerPrefab.h"
#include "combat/CombatCommands.h"
#include "combat/GameSounds.h"
#include "console/ApplicationCommands.h"
#include "console/AudioCommands.h"
#include "console/CameraCommands.h"
#include "console/InputCommands.h"
#include "console/PhysicsCommands.h"
#include "console/RenderCommands.h"
#include "console/StoreCommands.h"
#include "console/TimeCommands.h"
#include "data/DataCommands.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "level/DroneCommands.h"
#include "engine/core/SceneManager.h"
#include "engine/display/RenderWorld.h"
#include "engine/display/Window.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/store/Prefs.h"
#include "gameplay/GameLayers.h"
#include "kit/AdOverlayPrefab.h"
#include "kit/AdsNotAvailablePrefab.h"
#include "kit/GameIcons.h"
#include "kit/StorageNoticePrefab.h"
#include "kit/ModelMaterials.h"
#include "kit/ServiceOverlayPrefab.h"
#include "services/AdsNotAvailable.h"
#include "services/Advertisements.h"
#include "services/AnalyticsServiceManager.h"
#include "services/AttributionManager.h"
#include "services/LocalAdNetwork.h"
#include "services/RemoteConfigManager.h"
#include "services/ApplicationStart.h"
#include "services/InternetNotAvailable.h"
#include "services/LoadingAdsCanvas.h"
#include "services/MediationAdsAdapter.h"
#include "services/SceneCommands.h"
#include "services/SdkAutoInitializer.h"
#include "services/ServicesCommands.h"
#include "ui/ConsentDialog.h"
#include "services/StorageCommands.h"
#include "services/StorageNotice.h"

namespace holdout {
namespace {

// The resident set now, from the kernel's page counts (0 where it cannot be read).
double ResidentMB() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

App::App(const Options& opts) : options(opts) {
    engine::Log::SetEnabled(!options.quiet);
    engine::EngineConfig config;
    config.headless = true;
    config.seed = options.seed;
    engine = std::make_unique<engine::Engine>(config);
    stepper = std::make_unique<FrameStepper>(*engine);
    // The game ships no recorded sounds: its clips are synthesised, each on first use.
    GameSounds::BuildInto(engine->GetSubsystem<engine::AudioSystem>().Clips());
    AudioManager::SetDefaultTracks(AudioManagerPrefab::AddTracks);
    // The "no video" notice is drawn with the interface kit, which sits above the services.
    Korvane::Ads::AdsNotAvailable::SetDefaultTemplate(AdsNotAvailablePrefab::Make());
    StorageNotice::SetDefaultTemplate(StorageNoticePrefab::Make());
    Korvane::Ads::LocalAdNetwork::SetOverlayTemplate(AdOverlayPrefab::Make());
    Korvane::Ads::LocalAdNetwork::SetBannerTemplate(AdOverlayPrefab::MakeBanner());
    Korvane::InternetNotAvailable::SetDefaultTemplate(ServiceOverlayPrefab::MakeNoInternet());
    Korvane::LoadingAdsCanvas::SetDefaultTemplate(ServiceOverlayPrefab::MakeLoadingAds());
    // The interface owns the consent dialog; the mediation adapter asks through it.
    Korvane::Ads::MediationAdsAdapter::SetConsentDialogHook([] {
        if (Korvane::ConsentDialog* dialog = Korvane::ConsentDialog::Setup()) dialog->Show();
    });
    RegisterScenes();
    RegisterCommands();
}

App::~App() {
    eventLog.Detach();
    engine->GetSubsystem<engine::PrefStore>().SetOutageListener(nullptr);
    acks.reset();
}

void App::RegisterScenes() {
    auto& scenes = engine->Scenes();
    scenes.Register("Preload", BuildPreloadScene);
    scenes.Register("Main", BuildMainScene);
    scenes.Register("Menu", BuildMenuScene);
    // The engine's testbed, reachable with --scene sample.
    scenes.Register("Sample", [](engine::Scene& scene) { BuildSampleScene(scene); });
}

void App::RegisterCommands() {
    // Each folder registers its own nouns.
    RegisterTimeCommands(console, *engine, *stepper);
    RegisterAudioCommands(console, *engine);
    RegisterCameraCommands(console, *engine);
    RegisterApplicationCommands(console, *engine);
    console.StopWhen([] { return engine::Application::IsQuitRequested(); });
    RegisterInputCommands(console, *engine);
    RegisterRenderCommands(console, *engine);
    RegisterStoreCommands(console, *engine);
    RegisterPhysicsCommands(console, *engine);
    RegisterDataCommands(console);
    RegisterGameCommands(console);
    RegisterInventoryCommands(console);
    RegisterOfferCommands(console);
    RegisterTutorialCommands(console);
    RegisterDialogCommands(console);
    RegisterBotCommands(console, *stepper);
    eventLog.Attach();
    RegisterEventCommands(console, eventLog);
    RegisterServicesCommands(console);
    RegisterSceneCommands(console);
    RegisterCombatCommands(console);
    RegisterBaseCommands(console);
    RegisterDroneCommands(console);
    RegisterStorageCommands(console);
}

bool App::Boot() {
    // A broken design file stops the start before the store is touched.
    std::string error;
    const std::string contentDir = ResolveContentDir(options, error);
    if (contentDir.empty()) {
        std::fprintf(stderr, "holdout: %s\n", error.c_str());
        return false;
    }
    if (!LoadDesignContent(*engine, contentDir) || !LoadAdNetworkContent(contentDir) ||
        !OpenPreferenceStore(*engine, options) || !StartAcknowledging())
        return false;
    // The physics layers by name, before any scene is built.
    if (!GameLayers::Register()) {
        std::fprintf(stderr, "holdout: the game's physics layers could not be named\n");
        return false;
    }
    GameLayers::ApplyCollisionMatrix();
    // The notice is made when the disk first refuses, so a sound disk adds nothing to the scene.
    engine->GetSubsystem<engine::PrefStore>().SetOutageListener([] { StorageNotice::Instance(); });
    StartAnalytics(contentDir);
    // A headless run does not hang on the host's network: it counts as online unless the
    // console (`reachability off`) says otherwise.
    if (options.headless)
        engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    SetQuickStart(options.headless || !engine::Window::DisplayAvailable());
    Korvane::ApplicationStart::Install();
    if (options.scene != "preload") StartServices();
    return true;
}

// A run that opens its scene itself (tests, the bot, benchmarks, --scene main) has no start-up
// scene: the start-up object is made with the shipped settings and starts its services at once.
void App::StartServices() {
    Korvane::SdkAutoInitializer* startup = Korvane::SdkAutoInitializer::Instance();
    if (!startup) return;
    ConfigureStartup(*startup);
    startup->StartServicesAtOnce();
}

bool App::StartAcknowledging() {
    if (options.ackFile.empty() && options.killAt.empty()) return true;
    AckChannel::KillPlan plan;
    std::string error;
    if (!options.killAt.empty() && !AckChannel::ParseKillPlan(options.killAt, plan, error)) {
        std::fprintf(stderr, "holdout: --kill-at %s\n", error.c_str());
        return false;
    }
    if (options.ackFile.empty()) {
        std::fprintf(stderr, "holdout: --kill-at needs --ack-file FILE\n");
        return false;
    }
    acks = std::make_unique<AckChannel>();
    if (!acks->Open(options.ackFile, engine->GetSubsystem<engine::PrefStore>(), plan, error)) {
        std::fprintf(stderr, "holdout: %s\n", error.c_str());
        return false;
    }
    return true;
}

void App::StartAnalytics(const std::string& contentDir) {
    RemoteConfigManager::ResetToDefaults();
    AnalyticsServiceManager::SetRemoteConfigSource(
        options.remoteConfig.empty() ? contentDir + "/" + REMOTE_CONFIG_FILE : options.remoteConfig);
    // A seeded headless run repeats exactly: its calendar does not move with the clock.
    const int day = options.dayOfYear > 0 ? options.dayOfYear : options.headless ? 1 : 0;
    if (day > 0) AnalyticsServiceManager::SetDayOfYearSource([day] { return day; });
}

void App::Shutdown() {
    // Broadcasts OnApplicationQuit once, however the run ended, then makes the store durable.
    engine::Application::NotifyQuit();
    engine->GetSubsystem<engine::PrefStore>().SetOutageListener(nullptr);
    engine::Prefs::Flush();
}

uint64_t App::RunHeadless(float seconds, double& meanFrameMs) {
    const uint64_t frames = static_cast<uint64_t>(std::llround(seconds / engine->Config().fixedDelta));
    using ClockT = std::chrono::steady_clock;
    const auto start = ClockT::now();
    uint64_t run = 0;
    // Application::Quit() ends the run after the frame that asked.
    for (; run < frames && !engine::Application::IsQuitRequested(); ++run) engine->StepFixed();
    const double ms = std::chrono::duration<double, std::milli>(ClockT::now() - start).count();
    meanFrameMs = run ? ms / static_cast<double>(run) : 0.0;
    return run;
}

void App::RunConsole(std::istream& in, std::ostream& out) { console.Run(in, out); }

int App::RunAutoplay(int levels, std::ostream& out) {
    using ClockT = std::chrono::steady_clock;
    const auto wallStart = ClockT::now();
    AutoplayBot bot(*engine);
    const double residentStart = ResidentMB();
    int won = 0, lost = 0, stuck = 0;
    const int played = bot.Play(
        levels,
        [this] {
            engine->StepFixed();
            return !engine::Application::IsQuitRequested();
        },
        [&](const AutoplayBot::LevelResult& r) {
            out << r.ToJson().dump() << '\n';
            out.flush();
            if (r.result == "won") ++won;
            else if (r.result == "lost") ++lost;
            else ++stuck;
        });
    const double wall = std::chrono::duration<double>(ClockT::now() - wallStart).count();
    const double gameTotal = engine->GetClock().Time();
    nlohmann::ordered_json summary;
    summary["summary"] = true;
    summary["levels"] = played;
    summary["won"] = won;
    summary["lost"] = lost;
    summary["timeouts"] = stuck;
    summary["storedLevel"] = PlayerSave::CurrentGameLevel();
    summary["gold"] = PlayerSave::Gold();
    summary["gameSeconds"] = std::round(gameTotal * 10.0) / 10.0;
    summary["wallSeconds"] = std::round(wall * 100.0) / 100.0;
    summary["wallSecondsPerGameMinute"] = gameTotal > 0 ? std::round(wall / gameTotal * 60.0 * 1000.0) / 1000.0 : 0.0;
    summary["gameSecondsPerWallSecond"] = wall > 0 ? std::round(gameTotal / wall * 10.0) / 10.0 : 0.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);  // the peak resident set, in kilobytes on Linux
    summary["peakMemoryMB"] = std::round(static_cast<double>(usage.ru_maxrss) / 1024.0 * 10.0) / 10.0;
    // What the process holds as the bot starts and as it ends: growth over a long run is a leak.
    summary["residentStartMB"] = std::round(residentStart * 10.0) / 10.0;
    summary["residentEndMB"] = std::round(ResidentMB() * 10.0) / 10.0;
    out << summary.dump() << '\n';
    out.flush();
    return played;
}

void App::OnWindowOpened(engine::Window& w) {
    window = &w;
    auto& render = engine->GetSubsystem<engine::RenderWorld>();
    render.SetSpriteIcons(GameIcons::Table());
    // Models built before the window opened named their materials already.
    engine->GetSubsystem<ModelMaterials>().InstallInto(render);
    // A window plays its sounds: made now, not in the frames where they first play.
    for (const auto& clip : engine->GetSubsystem<engine::AudioSystem>().Clips().All()) clip->Samples();
}

double App::TargetFrameRate() const {
    const int fps = engine::Application::TargetFrameRate();
    return fps > 0 ? static_cast<double>(fps) : 60.0;
}

bool App::QuitRequested() const { return quitRequested || engine::Application::IsQuitRequested(); }

// Through Application, so each change is broadcast once and its state can be read back.
void App::OnWindowEvent(const engine::WindowEvent& event) {
    using Type = engine::WindowEvent::Type;
    auto& input = engine::Input::Get();
    switch (event.type) {
        case Type::PointerDown:
        case Type::PointerMove:
        case Type::PointerUp: {
            // Window points are top-left based and in window units; the interface counts
            // drawable pixels from the lower-left.
            int dw = 0, dh = 0;
            window->DrawableSize(dw, dh);
            const float sx = window->Width() > 0 ? static_cast<float>(dw) / static_cast<float>(window->Width()) : 1.0f;
            const float sy =
                window->Height() > 0 ? static_cast<float>(dh) / static_cast<float>(window->Height()) : 1.0f;
            const glm::vec2 p(event.x * sx, static_cast<float>(dh) - event.y * sy);
            const auto phase = event.type == Type::PointerDown ? engine::PointerPhase::Down
                               : event.type == Type::PointerUp ? engine::PointerPhase::Up
                                                               : engine::PointerPhase::Move;
            input.InjectPointer(event.pointerId, phase, p);
            break;
        }
        case Type::KeyDown:
        case Type::KeyUp: input.InjectKey(event.key, event.type == Type::KeyDown); break;
        case Type::StickMoved: input.InjectMove(engine::MoveSource::Gamepad, {event.x, event.y}); break;
        case Type::FocusGained: engine::Application::NotifyFocus(true); break;
        case Type::FocusLost: engine::Application::NotifyFocus(false); break;
        case Type::Minimized: engine::Application::NotifyPause(true); break;
        case Type::Restored: engine::Application::NotifyPause(false); break;
        case Type::Quit: engine::Application::Quit(); break;
        default: break;
    }
}

int RunMain(int argc, char** argv) {
    Options options;
    int exitCode = 0;
    if (!ParseOptions(argc, argv, options, exitCode)) return exitCode;
    if (options.command == "map-preview") return RunMapPreview(options);
    if (options.command == "validate-content") return RunValidateContent(options);
    if (options.command == "sheet") return RunSheetCommand(options);
    if (options.command == "analytics") return RunAnalyticsCommand(options);
    // The bot plays from the game scene at once.
    if (options.autoplay > 0 && options.scene == "preload") options.scene = "main";
    if (options.command == "check-books") return RunCheckBooksCommand(options);
    App app(options);
    if (!app.Boot()) return 1;
    app.GetEngine().Scenes().LoadSceneNow(options.scene == "sample"    ? "Sample"
                                          : options.scene == "preload" ? "Preload"
                                          : options.scene == "menu"    ? "Menu"
                                                                       : "Main");
    // The bot plays headless: it needs no window and runs at the fixed frame.
    const bool windowed = !options.headless && options.autoplay == 0 && engine::Window::DisplayAvailable();
    if (!options.screenshot.empty() && !windowed) {
        std::fprintf(stderr, "--screenshot needs a window: run without --headless where there is a display.\n");
        return 2;
    }
    if (windowed) {
        WindowRunOptions run;
        run.screenshot = options.screenshot;
        run.screenshotAfter = options.screenshotAfter;
        run.console = options.console;
        const int code = RunWindow(app, run);
        if (code >= 0) {
            app.Shutdown();
            return code != 0 ? code : engine::Application::ExitCode();
        }
        engine::Log::Warning("No window could be opened; running headless instead.");
    }
    if (options.autoplay > 0) {
        app.RunAutoplay(options.autoplay, std::cout);
        app.Shutdown();
        return engine::Application::ExitCode();
    }
    if (options.console) {
        app.RunConsole(std::cin, std::cout);
        app.Shutdown();
        return engine::Application::ExitCode();
    }
    double meanMs = 0.0;
    const uint64_t frames = app.RunHeadless(options.seconds, meanMs);
    std::printf("headless: scene %s, %llu frames run, mean frame cost %.4f ms\n",
                app.GetEngine().Scenes().ActiveScene()->Name().c_str(), static_cast<unsigned long long>(frames),
                meanMs);
    app.Shutdown();
    return engine::Application::ExitCode();
}

}  // namespace holdout

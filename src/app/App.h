#pragma once
// Boots the engine, registers the scenes and runs the chosen mode.
#include <iosfwd>
#include <memory>
#include <string>

#include "app/Options.h"
#include "console/Console.h"
#include "console/EventCommands.h"
#include "console/FrameStepper.h"
#include "engine/core/Engine.h"

namespace engine {
class Window;
struct WindowEvent;
}  // namespace engine

namespace holdout {

class App {
public:
    static constexpr const char* REMOTE_CONFIG_FILE = "remote_config.json";

    explicit App(const Options& options);
    ~App();

    engine::Engine& GetEngine() { return *engine; }
    Console& GetConsole() { return console; }
    // What `step` and `frames` run through; the window runner installs its own runner.
    FrameStepper& Stepper() { return *stepper; }
    const Options& GetOptions() const { return options; }

    // Loads the design data, then opens the preference store; false (reasons on stderr)
    // when the game must not start. Runs before any scene loads.
    bool Boot();
    // Application quit: components hear it, then the store is flushed.
    void Shutdown();

    // Headless: runs `seconds` of game time at the fixed frame; returns frames run.
    uint64_t RunHeadless(float seconds, double& meanFrameMs);
    void RunConsole(std::istream& in, std::ostream& out);
    // The bot plays `levels` levels headless from the stored progress; one JSON line per level
    // on `out`, then a summary line. Returns the number of levels played.
    int RunAutoplay(int levels, std::ostream& out);

    // Window mode hooks, called by the window runner.
    void OnWindowOpened(engine::Window& window);
    void OnWindowEvent(const engine::WindowEvent& event);
    // Application::SetTargetFrameRate, 60 while the platform default (-1) stands.
    double TargetFrameRate() const;
    // Asked here or through Application::Quit().
    bool QuitRequested() const;
    void RequestQuit() { quitRequested = true; }

private:
    void RegisterScenes();
    void RegisterCommands();
    void StartServices();
    // Where the remote configuration comes from (the content or --remote-config) and the calendar.
    void StartAnalytics(const std::string& contentDir);

    Options options;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<FrameStepper> stepper;
    Console console;
    EventLog eventLog;

    engine::Window* window = nullptr;
    bool quitRequested = false;
};

int RunMain(int argc, char** argv);

}  // namespace holdout

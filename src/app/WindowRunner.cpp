#include "app/WindowRunner.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/App.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/display/GamepadHaptics.h"
#include "engine/display/RenderWorld.h"
#include "engine/display/Screenshot.h"
#include "engine/display/Window.h"
#include "engine/platform/Haptics.h"

namespace holdout {
namespace {

using Clock = std::chrono::steady_clock;

// Lines typed on standard input, handed to the main thread between frames. The reader
// thread cannot be stopped while it waits for input, so it shares the state with the feed
// and may outlive it.
class ConsoleFeed {
public:
    void Start() {
        std::thread([state = state] {
            std::string line;
            while (Console::ReadLine(std::cin, line)) {
                std::lock_guard<std::mutex> guard(state->lock);
                state->lines.push_back(std::move(line));
            }
            std::lock_guard<std::mutex> guard(state->lock);
            state->ended = true;
        }).detach();
    }
    // Moves the lines typed since the last call into `out`. True once input has ended and
    // every line has been handed over.
    bool Take(std::vector<std::string>& out) {
        out.clear();
        std::lock_guard<std::mutex> guard(state->lock);
        out.swap(state->lines);
        return state->ended && out.empty();
    }

private:
    struct State {
        std::mutex lock;
        std::vector<std::string> lines;
        bool ended = false;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};

// A console step presents about this often (wall time), and hears the window then.
constexpr auto STEP_PRESENT_INTERVAL = std::chrono::milliseconds(50);

// Hands the window's events to the app; false when the window asked to close.
bool DispatchEvents(App& app, engine::Window& window, engine::RenderWorld& render,
                    std::vector<engine::WindowEvent>& events) {
    bool open = true;
    window.PollEvents(events);
    for (const auto& e : events) {
        if (e.type == engine::WindowEvent::Type::Quit) open = false;
        else if (e.type == engine::WindowEvent::Type::KeyDown && e.key == engine::Key::F3) render.ToggleOverlay();
        app.OnWindowEvent(e);
    }
    return open;
}

// `step` and `frames` in the window. Rendering every stepped frame without presenting only
// piles up queued GL work; so frames nobody will see are not drawn, one is presented (and
// the window polled, so a close or a quit signal ends the step) about every
// STEP_PRESENT_INTERVAL, and the last is drawn for the main loop to present and for
// `screenshot` to read.
int64_t StepInWindow(App& app, engine::Window& window, engine::RenderWorld& render,
                     std::vector<engine::WindowEvent>& events, int64_t frames) {
    engine::Engine& engine = app.GetEngine();
    auto lastShown = Clock::now();
    int64_t ran = 0;
    bool open = true;
    while (open && ran < frames && !app.QuitRequested()) {
        const bool last = ran + 1 == frames;
        const bool show = !last && Clock::now() - lastShown >= STEP_PRESENT_INTERVAL;
        render.SetDrawing(last || show);
        engine.StepFixed();
        ++ran;
        if (show) {
            window.Swap();
            lastShown = Clock::now();
            open = DispatchEvents(app, window, render, events);
        }
    }
    render.SetDrawing(true);
    return ran;
}

}  // namespace

int RunWindow(App& app, const WindowRunOptions& options) {
    engine::Window window;
    if (!window.Open("Holdout", 540, 960)) return -1;
    engine::Engine& engine = app.GetEngine();
    auto& render = engine.GetSubsystem<engine::RenderWorld>();
    if (!render.Attach(window)) return -1;
    // Real sound where a device opens; otherwise the silent device keeps the same timing.
    auto& audio = engine.GetSubsystem<engine::AudioSystem>();
    if (auto device = engine::SdlAudioDevice::Open(audio.Device().SampleRate())) audio.SetDevice(std::move(device));
    auto& haptics = engine.GetSubsystem<engine::HapticsSystem>();
    haptics.SetBackend(std::make_unique<engine::GamepadHaptics>(window));
    app.OnWindowOpened(window);

    ConsoleFeed feed;
    if (options.console) feed.Start();
    std::vector<engine::WindowEvent> events;
    std::vector<engine::WindowEvent> stepEvents;
    app.Stepper().SetRunner([&](int64_t frames) { return StepInWindow(app, window, render, stepEvents, frames); });
    std::vector<std::string> commands;
    const double frameBudget = 1.0 / app.TargetFrameRate();
    auto last = Clock::now();
    double elapsed = 0.0;
    bool running = true;
    int exitCode = 0;
    while (running) {
        const auto frameStart = Clock::now();
        if (!DispatchEvents(app, window, render, events)) running = false;
        // Measured frames, clamped so a stall does not become one huge step.
        float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        dt = std::min(std::max(dt, 0.0f), 0.1f);
        engine.Step(dt);
        elapsed += dt;
        if (options.console) {
            const bool inputOver = feed.Take(commands);
            for (const auto& line : commands) {
                // As at the terminal: nothing runs after "quit", or after the game quit.
                if (app.GetConsole().QuitRequested() || app.QuitRequested()) break;
                std::cout << app.GetConsole().Execute(line) << std::endl;
            }
            if (inputOver || app.GetConsole().QuitRequested()) running = false;
        }
        if (!options.screenshot.empty() && elapsed >= options.screenshotAfter) {
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            std::string error = "the frame could not be read back";
            const bool ok = render.Capture(rgba, w, h) && engine::WritePng(options.screenshot, w, h, rgba, error);
            // On stderr whatever --quiet says: the run failed at what it was asked to do.
            if (ok) std::printf("screenshot: %s (%d x %d)\n", options.screenshot.c_str(), w, h);
            else std::fprintf(stderr, "screenshot: %s\n", error.c_str());
            exitCode = ok ? 0 : 1;
            running = false;
        }
        if (app.QuitRequested()) running = false;
        if (options.maxSeconds > 0.0f && elapsed >= options.maxSeconds) running = false;
        window.Swap();
        render.SetFrameTime(std::chrono::duration<float, std::milli>(Clock::now() - frameStart).count());
        const auto next =
            frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameBudget));
        if (Clock::now() < next) std::this_thread::sleep_until(next);
    }
    app.Stepper().SetRunner(nullptr);
    haptics.SetBackend(nullptr);
    audio.SetDevice(nullptr);
    render.Detach();
    window.Close();
    return exitCode;
}

}  // namespace holdout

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
#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/display/GamepadHaptics.h"
#include "engine/base/Log.h"
#include "engine/display/RenderWorld.h"
#include "engine/display/Screenshot.h"
#include "engine/display/Window.h"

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
    std::vector<std::string> commands;
    const double frameBudget = 1.0 / app.TargetFrameRate();
    auto last = Clock::now();
    double elapsed = 0.0;
    bool running = true;
    int exitCode = 0;
    while (running) {
        const auto frameStart = Clock::now();
        window.PollEvents(events);
        for (const auto& e : events) {
            if (e.type == engine::WindowEvent::Type::Quit) running = false;
            else if (e.type == engine::WindowEvent::Type::KeyDown && e.key == engine::Key::F3) render.ToggleOverlay();
            app.OnWindowEvent(e);
        }
        // Measured frames, clamped so a stall does not become one huge step.
        float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        dt = std::min(std::max(dt, 0.0f), 0.1f);
        engine.Step(dt);
        elapsed += dt;
        if (options.console) {
            const bool inputOver = feed.Take(commands);
            for (const auto& line : commands) {
                if (app.GetConsole().QuitRequested()) break;  // as at the terminal: nothing runs after "quit"
                std::cout << app.GetConsole().Execute(line) << std::endl;
            }
            if (inputOver || app.GetConsole().QuitRequested()) running = false;
        }
        if (!options.screenshot.empty() && elapsed >= options.screenshotAfter) {
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            const bool ok = render.Capture(rgba, w, h) && engine::WritePng(options.screenshot, w, h, rgba);
            if (ok) std::printf("screenshot: %s (%d x %d)\n", options.screenshot.c_str(), w, h);
            exitCode = ok ? 0 : 1;
            running = false;
        }
        if (app.QuitRequested()) running = false;
        if (options.maxSeconds > 0.0f && elapsed >= options.maxSeconds) running = false;
        window.Swap();
        render.SetFrameTime(std::chrono::duration<float, std::milli>(Clock::now() - frameStart).count());
        const auto next = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameBudget));
        if (Clock::now() < next) std::this_thread::sleep_until(next);
    }
    haptics.SetBackend(nullptr);
    audio.SetDevice(nullptr);
    render.Detach();
    window.Close();
    return exitCode;
}

}  // namespace holdout

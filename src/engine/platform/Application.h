#pragma once
// Application services for game code: frame rate, background running, screen sleep,
// quit, pause and focus notifications, opening an external address, internet reachability.
//
// Pause, focus and quit reach every component through the engine's broadcasts. The
// window (or the console) feeds them as events, delivered at the next Input phase;
// Notify* deliver at once. Quit() only asks: the app's frame driver stops after the
// frame and then calls NotifyQuit(), which broadcasts OnApplicationQuit once.
//
// OpenURL passes only http, https and market addresses, to xdg-open as its one argument
// (posix_spawn, no shell); everything else is refused with a logged error.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/platform/ApplicationNetwork.h"
#include "engine/platform/ApplicationProcess.h"

namespace engine {

enum class ApplicationEvent : uint8_t { Pause, Resume, FocusGained, FocusLost, Quit };

class ApplicationService final : public Subsystem {
public:
    static constexpr uint32_t STEPS = StepBit(FrameStep::ApplicationEvents);

    ApplicationService();
    ~ApplicationService() override;
    void OnFrameStep(FrameStep phase) override;

    int targetFrameRate = -1;  // -1: the platform's default
    int vSyncCount = 1;
    bool runInBackground = false;
    int sleepTimeout = -2;  // Application::SLEEP_SYSTEM
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
    int exitCode = 0;

    ProcessSpawner& Spawner() { return *spawner; }
    void SetSpawner(std::unique_ptr<ProcessSpawner> value);
    std::function<NetworkReachability()> reachabilityProbe;
    std::optional<NetworkReachability> reachabilityOverride;

    void Post(ApplicationEvent event) { pending.push_back(event); }
    size_t PendingEvents() const { return pending.size(); }

private:
    std::unique_ptr<ProcessSpawner> spawner;
    std::vector<ApplicationEvent> pending;
    std::vector<ApplicationEvent> draining;
};

class Application {
public:
    static constexpr int SLEEP_NEVER = -1;
    static constexpr int SLEEP_SYSTEM = -2;
    static constexpr const char* URL_OPENER = "xdg-open";
    static constexpr size_t MAX_URL_LENGTH = 8192;

    static void SetTargetFrameRate(int framesPerSecond);  // -1 or a positive rate
    static int TargetFrameRate();
    static void SetVSyncCount(int count);  // 0 turns vertical sync off
    static int VSyncCount();
    static void SetRunInBackground(bool value);
    static bool RunInBackground();
    static void SetSleepTimeout(int value);  // SLEEP_NEVER, SLEEP_SYSTEM or seconds
    static int SleepTimeout();

    static void Quit(int exitCode = 0);
    static bool IsQuitRequested();
    static int ExitCode();

    static void PostEvent(ApplicationEvent event);
    // Changes only: a second pause while paused broadcasts nothing.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static void NotifyQuit();
    static bool IsPaused();
    static bool IsFocused();
    // Whether the frame driver steps now: in the foreground, or allowed to run in the background.
    static bool ShouldRunFrames();

    // True when the address was handed to the opener.
    static bool OpenURL(std::string_view url);
    // Empty when the address may be opened, else why not.
    static std::string CheckUrl(std::string_view url);
    static void SetSpawner(std::unique_ptr<ProcessSpawner> spawner);  // nullptr: posix_spawn

    static NetworkReachability InternetReachability();
    // nullptr: the interface probe.
    static void SetReachabilityProbe(std::function<NetworkReachability()> probe);
    // A forced answer (console, tests); nullopt goes back to probing.
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);
    static std::optional<NetworkReachability> ReachabilityOverride();
};

}  // namespace engine

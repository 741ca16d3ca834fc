/*
 * Keeps the application's state in one ApplicationService, which the static calls look up from the
 * current engine. Posted events wait in a queue until the ApplicationEvents step, which turns them
 * into the same NotifyPause, NotifyFocus and Quit calls that code can make directly. Quitting
 * starts as a flag with an exit code; the broadcast comes later, from NotifyQuit. OpenURL lets
 * CheckUrl judge the text before the spawner starts the opener.
 */
#include "engine/platform/Application.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

ApplicationService& Service() { return Engine::Current().GetSubsystem<ApplicationService>(); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

ApplicationService::ApplicationService()
    : reachabilityProbe(ProbeNetworkReachability), spawner(std::make_unique<PosixProcessSpawner>()) {}

ApplicationService::~ApplicationService() = default;

void ApplicationService::SetSpawner(std::unique_ptr<ProcessSpawner> value) {
    // A null value brings back the default, so the spawner can be dereferenced without a check.
    spawner = value ? std::move(value) : std::make_unique<PosixProcessSpawner>();
}

void ApplicationService::OnFrameStep(FrameStep step) {
    if (step != FrameStep::ApplicationEvents) return;
    // Comes before the empty-queue return, so ended child processes are collected on frames
    // without events too.
    spawner->Reap();
    if (pending.empty()) return;
    draining.clear();
    // Handlers may post while the loop runs; those events land in `pending` and wait for the next
    // step instead of invalidating the iteration. Swapping also lets both buffers keep their
    // capacity.
    draining.swap(pending);
    for (ApplicationEvent e : draining) {
        switch (e) {
            case ApplicationEvent::Pause: Application::NotifyPause(true); break;
            case ApplicationEvent::Resume: Application::NotifyPause(false); break;
            case ApplicationEvent::FocusGained: Application::NotifyFocus(true); break;
            case ApplicationEvent::FocusLost: Application::NotifyFocus(false); break;
            case ApplicationEvent::Quit: Application::Quit(0); break;
        }
    }
}

void Application::SetTargetFrameRate(int fps) {
    // -1 passes as the platform default; 0 or -5 is logged and the previous rate stays.
    if (fps != -1 && fps <= 0) {
        Log::Warning("Target frame rate " + std::to_string(fps) + " is not a rate; use -1 or a positive number.");
        return;
    }
    Service().targetFrameRate = fps;
}
int Application::TargetFrameRate() { return Service().targetFrameRate; }

void Application::SetVSyncCount(int count) { Service().vSyncCount = std::clamp(count, 0, 4); }
int Application::VSyncCount() { return Service().vSyncCount; }

void Application::SetRunInBackground(bool value) { Service().runInBackground = value; }
bool Application::RunInBackground() { return Service().runInBackground; }

void Application::SetSleepTimeout(int value) {
    // SLEEP_SYSTEM (-2) is the lowest valid value, so -3 is refused while -1, 0 and 30 are stored.
    if (value < SLEEP_SYSTEM) {
        Log::Warning("Sleep timeout " + std::to_string(value) +
                     " is unknown; use SLEEP_NEVER, SLEEP_SYSTEM or seconds.");
        return;
    }
    Service().sleepTimeout = value;
}
int Application::SleepTimeout() { return Service().sleepTimeout; }

void Application::Quit(int exitCode) {
    ApplicationService& s = Service();
    // The first request wins: Quit(0) followed by Quit(3) leaves the exit code at 0.
    if (s.quitRequested) return;
    s.quitRequested = true;
    s.exitCode = exitCode;
    Log::Message("Application quit requested.");
}
bool Application::IsQuitRequested() { return Service().quitRequested; }
int Application::ExitCode() { return Service().exitCode; }

void Application::PostEvent(ApplicationEvent event) { Service().Post(event); }

void Application::NotifyPause(bool paused) {
    ApplicationService& s = Service();
    if (s.paused == paused) return;
    // Stored before the broadcast, so a handler that reads IsPaused() sees the new state and a
    // repeated call from it returns early.
    s.paused = paused;
    Engine::Current().BroadcastApplicationPause(paused);
}

void Application::NotifyFocus(bool focused) {
    ApplicationService& s = Service();
    if (s.focused == focused) return;
    s.focused = focused;
    Engine::Current().BroadcastApplicationFocus(focused);
}

void Application::NotifyQuit() {
    Engine& e = Engine::Current();
    if (e.IsQuitting()) return;
    // Set here as well, so IsQuitRequested() is true for handlers even when Quit() was never
    // called; the exit code is left alone.
    Service().quitRequested = true;
    e.BroadcastApplicationQuit();
}

bool Application::IsPaused() { return Service().paused; }
bool Application::IsFocused() { return Service().focused; }
bool Application::ShouldRunFrames() {
    const ApplicationService& s = Service();
    // Losing focus does not stop frames; only a pause does, and only without runInBackground.
    return s.runInBackground || !s.paused;
}

std::string Application::CheckUrl(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > MAX_URL_LENGTH)
        return "the address is longer than " + std::to_string(MAX_URL_LENGTH) + " characters";
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from turning negative where char is
    // signed and counting as control characters.
    for (const char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "the address holds a control character";
    static constexpr std::string_view SCHEMES[] = {"http://", "https://", "market://"};
    for (std::string_view scheme : SCHEMES) {
        if (!StartsWithNoCase(url, scheme)) continue;
        const std::string_view rest = url.substr(scheme.size());
        if (rest.empty() || rest.front() == '/')
            return "the address names no host or page after " + std::string(scheme);
        return {};
    }
    return "only http, https and market addresses are opened";
}

bool Application::OpenURL(std::string_view url) {
    const std::string why = CheckUrl(url);
    if (!why.empty()) {
        // The address may be junk of any length: show only its start.
        std::string shown(url.substr(0, 80));
        // Masks control characters so that a line break in the address cannot split the log line.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        Log::Error("OpenURL refused '" + shown + "': " + why + ".");
        return false;
    }
    // The address is an argument of its own and, once checked, starts with a known scheme, so the
    // opener cannot take it for an option.
    return Service().Spawner().Spawn({URL_OPENER, std::string(url)});
}

void Application::SetSpawner(std::unique_ptr<ProcessSpawner> spawner) { Service().SetSpawner(std::move(spawner)); }

NetworkReachability Application::InternetReachability() {
    ApplicationService& s = Service();
    // A forced answer wins, and the probe is not run at all.
    if (s.reachabilityOverride) return *s.reachabilityOverride;
    return s.reachabilityProbe ? s.reachabilityProbe() : ProbeNetworkReachability();
}

void Application::SetReachabilityProbe(std::function<NetworkReachability()> probe) {
    Service().reachabilityProbe = probe ? std::move(probe) : ProbeNetworkReachability;
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> value) {
    Service().reachabilityOverride = value;
}

std::optional<NetworkReachability> Application::ReachabilityOverride() { return Service().reachabilityOverride; }

}  // namespace engine

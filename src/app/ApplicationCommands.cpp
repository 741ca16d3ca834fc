/*
 * Adds two console commands that read and drive the application's state from typed input. Each
 * handler rejects bad arguments with an `error` and a false return before it changes anything,
 * then applies the optional word and fills the JSON reply from Application. With no argument a
 * command only reports.
 */
#include "app/ApplicationCommands.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"

namespace holdout {
namespace {

using Json = nlohmann::ordered_json;
using engine::Application;
using engine::ApplicationEvent;

void Reachability(Json& r) {
    r["reachability"] = engine::NetworkReachabilityName(Application::InternetReachability());
    // Tells a forced answer from a probed one, which the name above cannot show by itself.
    r["forced"] = Application::ReachabilityOverride().has_value();
}

}  // namespace

// The `app` handler keeps a reference to `e`, so the engine must outlive every run of that
// command.
void RegisterApplicationCommands(Console& console, engine::Engine& e) {
    console.Register("app", "app [pause|resume|focus|blur]  (application state; events arrive next frame)",
                     [&e](const Console::Args& a, Json& r) {
        if (a.size() > 1) {
            r["error"] = "app takes at most one of pause, resume, focus, blur";
            return false;
        }
        if (a.size() == 1) {
            if (a[0] == "pause") Application::PostEvent(ApplicationEvent::Pause);
            else if (a[0] == "resume") Application::PostEvent(ApplicationEvent::Resume);
            else if (a[0] == "focus") Application::PostEvent(ApplicationEvent::FocusGained);
            else if (a[0] == "blur") Application::PostEvent(ApplicationEvent::FocusLost);
            else {
                r["error"] = "app takes pause, resume, focus or blur";
                return false;
            }
        }
        // The reply is read right after the post, before the next frame delivers the event: `app
        // pause` on a running game can still answer `paused` false, with the event waiting in
        // `pendingEvents`.
        r["targetFrameRate"] = Application::TargetFrameRate();
        r["vSyncCount"] = Application::VSyncCount();
        r["runInBackground"] = Application::RunInBackground();
        r["sleepTimeout"] = Application::SleepTimeout();
        r["paused"] = Application::IsPaused();
        r["focused"] = Application::IsFocused();
        r["quitRequested"] = Application::IsQuitRequested();
        r["pendingEvents"] = e.GetSubsystem<engine::ApplicationService>().PendingEvents();
        return true;
    });

    console.Register("reachability", "reachability [on|off|auto]  (force the internet answer, or probe)",
                     [](const Console::Args& a, Json& r) {
        if (a.size() > 1) {
            r["error"] = "reachability takes at most one of on, off, auto";
            return false;
        }
        if (a.size() == 1) {
            if (a[0] == "on") Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
            else if (a[0] == "off") Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
            else if (a[0] == "auto") Application::SetReachabilityOverride(std::nullopt);
            else {
                r["error"] = "reachability takes on, off or auto";
                return false;
            }
        }
        Reachability(r);
        return true;
    });
}

}  // namespace holdout

/*
 * Two console commands that read and steer the application services: one answers the frame, pause,
 * focus and quit state and can post a pause or focus event, the other forces or frees the answer
 * on internet reachability. Both make their change first and fill the reply afterwards, so one
 * line acts and reports. The handlers run only once the console has checked the argument against
 * the declared choices.
 */
#include "console/ApplicationCommands.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"

namespace holdout {
namespace {

using engine::Application;
using engine::ApplicationEvent;

void Reachability(Json& r) {
    r["reachability"] = engine::NetworkReachabilityName(Application::InternetReachability());
    // True while an override is set, whichever way it answers; "auto" clears it and this turns
    // false.
    r["forced"] = Application::ReachabilityOverride().has_value();
}

}  // namespace

// The app handler keeps a reference to the engine, so the engine must outlive the use of the
// console.
void RegisterApplicationCommands(Console& console, engine::Engine& e) {
    console.Register({"app",
                      {Arg::Choice("event", {"pause", "resume", "focus", "blur"}).Optional()},
                      "application state; a posted event arrives next frame",
                      [&e](const CommandArgs& a, Json& r) {
                          if (a.Has(0)) {
                              const std::string& event = a.Text(0);
                              // Other words were refused before the handler ran, so the last
                              // branch can only mean "blur".
                              if (event == "pause") Application::PostEvent(ApplicationEvent::Pause);
                              else if (event == "resume") Application::PostEvent(ApplicationEvent::Resume);
                              else if (event == "focus") Application::PostEvent(ApplicationEvent::FocusGained);
                              else Application::PostEvent(ApplicationEvent::FocusLost);
                          }
                          r["targetFrameRate"] = Application::TargetFrameRate();
                          r["vSyncCount"] = Application::VSyncCount();
                          r["runInBackground"] = Application::RunInBackground();
                          r["sleepTimeout"] = Application::SleepTimeout();
                          r["paused"] = Application::IsPaused();
                          r["focused"] = Application::IsFocused();
                          r["quitRequested"] = Application::IsQuitRequested();
                          // An event posted above arrives next frame, so it can still be pending
                          // here while paused and focused show the state before it.
                          r["pendingEvents"] = e.GetSubsystem<engine::ApplicationService>().PendingEvents();
                          return true;
                      }});

    console.Register({"reachability",
                      {Arg::Choice("answer", {"on", "off", "auto"}).Optional()},
                      "forces the internet answer, or lets the probe give it",
                      [](const CommandArgs& a, Json& r) {
                          if (a.Has(0)) {
                              const std::string& answer = a.Text(0);
                              if (answer == "on")
                                  Application::SetReachabilityOverride(
                                      engine::NetworkReachability::ReachableViaLocalAreaNetwork);
                              else if (answer == "off")
                                  Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
                              else Application::SetReachabilityOverride(std::nullopt);
                          }
                          Reachability(r);
                          return true;
                      }});
}

}  // namespace holdout

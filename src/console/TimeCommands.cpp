#include "console/TimeCommands.h"

#include <cmath>
#include <cstdio>

#include "console/StateHash.h"

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"

namespace holdout {
namespace {

void Clocks(engine::Engine& e, Json& reply) {
    const auto& c = e.GetClock();
    reply["time"] = c.Time();
    reply["unscaledTime"] = c.UnscaledTime();
    reply["frame"] = c.FrameCount();
}

constexpr double MAX_STEP_SECONDS = 3600.0;
constexpr long long MAX_FRAMES = 216000;

}  // namespace

void RegisterTimeCommands(Console& console, engine::Engine& e) {
    console.Register({"step", {Arg::Number("seconds", 0, MAX_STEP_SECONDS)}, "runs real seconds at the fixed frame",
                      [&e](const CommandArgs& a, Json& r) {
                          const auto frames = static_cast<long long>(std::llround(a.Number(0) / e.Config().fixedDelta));
                          for (long long i = 0; i < frames && !engine::Application::IsQuitRequested(); ++i)
                              e.StepFixed();
                          Clocks(e, r);
                          return true;
                      }});
    console.Register({"frames", {Arg::Integer("n", 0, MAX_FRAMES)}, "runs n fixed frames", [&e](const CommandArgs& a,
                                                                                             Json& r) {
        for (long long i = 0; i < a.Integer(0) && !engine::Application::IsQuitRequested(); ++i) e.StepFixed();
        Clocks(e, r);
        return true;
    }});
    console.Register({"timescale", {Arg::Number("value", 0, 100).Optional()}, "the game clock's time scale",
                      [&e](const CommandArgs& a, Json& r) {
                          if (a.Has(0)) e.GetClock().SetTimeScale(a.Float(0));
                          r["timeScale"] = e.GetClock().TimeScale();
                          return true;
                      }});
    console.Register({"state", {}, "clocks, scene, object and work counts", [&e](const CommandArgs&, Json& r) {
        Clocks(e, r);
        r["timeScale"] = e.GetClock().TimeScale();
        engine::Scene* scene = e.Scenes().ActiveScene();
        r["scene"] = scene ? scene->Name() : "";
        r["objects"] = scene ? scene->ObjectCount() : 0;
        r["persistentObjects"] = e.Scenes().PersistentScene().ObjectCount();
        r["updating"] = e.GetLifecycle().UpdateCount();
        r["routines"] = e.GetSubsystem<engine::RoutineScheduler>().RunningCount();
        r["tweens"] = e.GetSubsystem<engine::TweenManager>().ActiveCount();
        return true;
    }});
    console.Register({"hash", {}, "fingerprint of clocks, objects, random sequence and store",
                      [&e](const CommandArgs&, Json& r) {
                          const StateHash h = HashWorldState(e);
                          char hex[17];
                          std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.value));
                          r["hash"] = hex;
                          r["frame"] = e.GetClock().FrameCount();
                          r["objects"] = h.objects;
                          r["prefs"] = h.prefs;
                          return true;
                      }});
}

}  // namespace holdout

#include "app/ConsoleCommands.h"

#include <cmath>
#include <cstdio>

#include "app/StateHash.h"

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

using Json = nlohmann::ordered_json;

void Clocks(engine::Engine& e, Json& reply) {
    const auto& c = e.GetClock();
    reply["time"] = c.Time();
    reply["unscaledTime"] = c.UnscaledTime();
    reply["frame"] = c.FrameCount();
}

constexpr double MAX_STEP_SECONDS = 3600.0;
constexpr long long MAX_FRAMES = 216000;

}  // namespace

void RegisterCoreCommands(Console& console, engine::Engine& e) {
    console.Register("step", "step <seconds>  (real seconds at the fixed frame)", [&e](const Console::Args& a, Json& r) {
        float seconds = 0;
        if (a.size() != 1 || !Console::ParseFloat(a[0], seconds) || seconds < 0 || seconds > MAX_STEP_SECONDS) {
            r["error"] = "step needs one number of seconds between 0 and 3600";
            return false;
        }
        const auto frames = static_cast<long long>(std::llround(seconds / e.Config().fixedDelta));
        for (long long i = 0; i < frames && !engine::Application::IsQuitRequested(); ++i) e.StepFixed();
        Clocks(e, r);
        return true;
    });
    console.Register("frames", "frames <n>", [&e](const Console::Args& a, Json& r) {
        long long n = 0;
        if (a.size() != 1 || !Console::ParseInt(a[0], n) || n < 0 || n > MAX_FRAMES) {
            r["error"] = "frames needs one whole number between 0 and 216000";
            return false;
        }
        for (long long i = 0; i < n && !engine::Application::IsQuitRequested(); ++i) e.StepFixed();
        Clocks(e, r);
        return true;
    });
    console.Register("timescale", "timescale [value]", [&e](const Console::Args& a, Json& r) {
        if (a.size() > 1) {
            r["error"] = "timescale takes at most one value";
            return false;
        }
        if (a.size() == 1) {
            float v = 0;
            if (!Console::ParseFloat(a[0], v) || v < 0 || v > 100) {
                r["error"] = "timescale needs a number between 0 and 100";
                return false;
            }
            e.GetClock().SetTimeScale(v);
        }
        r["timeScale"] = e.GetClock().TimeScale();
        return true;
    });
    console.Register("state", "state", [&e](const Console::Args& a, Json& r) {
        if (!a.empty()) {
            r["error"] = "state takes no arguments";
            return false;
        }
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
    });
    console.Register("hash", "hash  (fingerprint of clocks, objects, random sequence and store)",
                     [&e](const Console::Args& a, Json& r) {
                         if (!a.empty()) {
                             r["error"] = "hash takes no arguments";
                             return false;
                         }
                         const StateHash h = HashWorldState(e);
                         char hex[17];
                         std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.value));
                         r["hash"] = hex;
                         r["frame"] = e.GetClock().FrameCount();
                         r["objects"] = h.objects;
                         r["prefs"] = h.prefs;
                         return true;
                     });
    console.Register("quit", "quit", [&console](const Console::Args&, Json&) {
        console.RequestQuit();
        return true;
    });
    console.Register("help", "help", [&console](const Console::Args&, Json& r) {
        Json list = Json::object();
        for (const auto& [name, usage] : console.Usages()) list[name] = usage;
        r["commands"] = list;
        return true;
    });
}

}  // namespace holdout

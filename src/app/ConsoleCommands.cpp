/*
 * Registers the commands that advance the engine's frames and report on its state. Handlers check
 * their arguments first and answer with an error before anything is changed. The step and frames
 * commands both end in RunFrames, which runs the stepper and reports the clocks along with what
 * was really run. The others read or set the clock, count what is live, fingerprint the world, or
 * act on the console itself.
 */
#include "app/ConsoleCommands.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/FrameStepper.h"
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

// Shared by the state command and the two that run frames, so their clock fields carry the same
// names.
void Clocks(engine::Engine& e, Json& reply) {
    const auto& c = e.GetClock();
    reply["time"] = c.Time();
    reply["unscaledTime"] = c.UnscaledTime();
    reply["frame"] = c.FrameCount();
}

// An hour of fixed frames, for `step` and `frames` alike.
constexpr long long MAX_FRAMES = 216000;

// The answer names what actually ran: a quit can end the run early.
void RunFrames(engine::Engine& e, FrameStepper& stepper, long long frames, Json& reply) {
    const int64_t ran = stepper.Run(frames);
    Clocks(e, reply);
    reply["framesRun"] = ran;
    // Derived from the frames that ran, not from the seconds asked for: at 60 frames a second,
    // step 0.02 is 1.2 frames, runs 1 and reports about 0.0167.
    reply["secondsRun"] = static_cast<double>(ran) * e.Config().fixedDelta;
    if (ran < frames) {
        reply["framesAsked"] = frames;
        reply["stopped"] = "quit";
    }
}

}  // namespace

void RegisterCoreCommands(Console& console, engine::Engine& e, FrameStepper& stepper) {
    const double frameSeconds = e.Config().fixedDelta;
    char usage[160];
    std::snprintf(usage, sizeof usage,
                  "step <seconds>  (real seconds, run as the nearest whole number of %g s frames; at most %lld frames, %g s)",
                  frameSeconds, MAX_FRAMES, static_cast<double>(MAX_FRAMES) * frameSeconds);
    // The engine and stepper are captured by reference and must outlive the console's use of this
    // handler; the frame length is a local and is copied.
    console.Register("step", usage, [&e, &stepper, frameSeconds](const Console::Args& a, Json& r) {
        float seconds = 0;
        if (a.size() != 1 || !Console::ParseFloat(a[0], seconds) || seconds < 0) {
            r["error"] = "step needs one number of seconds, 0 or more";
            return false;
        }
        // The nearest whole frame; the bound is on the frames that would run, as for `frames`.
        const double exact = static_cast<double>(seconds) / frameSeconds;
        char why[200];
        // Half a frame above the limit is where rounding would reach 216001, so 216000.4 still
        // passes and runs 216000. Testing the double before llround also keeps huge inputs out of
        // a conversion that could not hold them.
        if (exact >= static_cast<double>(MAX_FRAMES) + 0.5) {
            std::snprintf(why, sizeof why, "step %g is %.0f frames of %g s; one step runs at most %lld frames (%g s)",
                          static_cast<double>(seconds), std::round(exact), frameSeconds, MAX_FRAMES,
                          static_cast<double>(MAX_FRAMES) * frameSeconds);
            r["error"] = why;
            return false;
        }
        const long long frames = std::llround(exact);
        // A positive step that rounds to nothing is refused instead of silently leaving the game
        // where it was: at 60 frames a second, 0.005 s is 0.3 of a frame. A step of exactly 0 is
        // allowed and just reports the clocks.
        if (frames == 0 && seconds > 0) {
            std::snprintf(why, sizeof why, "step %g rounds to no frame: frames are %g s, the shortest step is %g s",
                          static_cast<double>(seconds), frameSeconds, frameSeconds / 2);
            r["error"] = why;
            return false;
        }
        RunFrames(e, stepper, frames, r);
        return true;
    });
    console.Register("frames", "frames <n>  (whole fixed frames, 0 to " + std::to_string(MAX_FRAMES) + ")",
                     [&e, &stepper](const Console::Args& a, Json& r) {
                         long long n = 0;
                         // The parser takes whole numbers alone, so 1.5 is refused here, not
                         // rounded as step would do.
                         if (a.size() != 1 || !Console::ParseInt(a[0], n) || n < 0 || n > MAX_FRAMES) {
                             r["error"] = "frames needs one whole number between 0 and " + std::to_string(MAX_FRAMES);
                             return false;
                         }
                         RunFrames(e, stepper, n, r);
                         return true;
                     });
    console.Register("timescale", "timescale [value]", [&e](const Console::Args& a, Json& r) {
        if (a.size() > 1) {
            r["error"] = "timescale takes at most one value";
            return false;
        }
        // Without a value the command only reads. The reply takes the scale back from the clock in
        // both cases.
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
        // With no active scene the name is empty and the object count is 0, so the reply keeps the
        // same fields.
        r["scene"] = scene ? scene->Name() : "";
        r["objects"] = scene ? scene->ObjectCount() : 0;
        r["persistentObjects"] = e.Scenes().PersistentScene().ObjectCount();
        r["updating"] = e.GetLifecycle().UpdateCount();
        r["routines"] = e.Routines().RunningCount();
        r["tweens"] = e.Tweens().ActiveCount();
        return true;
    });
    console.Register("hash", "hash  (fingerprint of clocks, objects, random sequence and store)",
                     [&e](const Console::Args& a, Json& r) {
                         if (!a.empty()) {
                             r["error"] = "hash takes no arguments";
                             return false;
                         }
                         const StateHash h = HashWorldState(e);
                         // Sixteen hex digits and the terminator. Leading zeros are kept, so
                         // hashes have one width and compare as text.
                         char hex[17];
                         std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.value));
                         r["hash"] = hex;
                         r["frame"] = e.GetClock().FrameCount();
                         r["objects"] = h.objects;
                         r["prefs"] = h.prefs;
                         return true;
                     });
    console.Register("quit", "quit", [&console](const Console::Args&, Json&) {
        // Sets a flag and nothing more: the reply to quit is still written, and the console's loop
        // ends before it reads another line.
        console.RequestQuit();
        return true;
    });
    console.Register("help", "help", [&console](const Console::Args&, Json& r) {
        Json list = Json::object();
        // Read when help is asked for, so commands registered after this one are listed too,
        // sorted by name as the map keeps them.
        for (const auto& [name, usage] : console.Usages()) list[name] = usage;
        r["commands"] = list;
        return true;
    });
}

}  // namespace holdout

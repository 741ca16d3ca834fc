/*
 * Registers the commands that advance the game and report on it. The two running commands turn
 * their argument into a frame count and go through RunFrames, which lets the stepper do the work
 * and then writes the clocks and the frames that ran into the reply. The others read the engine
 * directly, and timescale can also change its clock. Handlers hold references to the engine and
 * the stepper, so both must outlive the registered commands.
 */
#include "console/TimeCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/FrameStepper.h"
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

// An hour of fixed frames, for `step` and `frames` alike.
constexpr long long MAX_FRAMES = 216000;

// The answer names what actually ran: a quit can end the run early.
void RunFrames(engine::Engine& e, FrameStepper& stepper, long long frames, Json& reply) {
    // The stepper runs first and the clocks are read afterwards, so the reply shows the time
    // reached by the run. A count below the one asked for is reported as a quit.
    const int64_t ran = stepper.Run(frames);
    Clocks(e, reply);
    reply["framesRun"] = ran;
    // Simulated seconds, not elapsed real time: 3 frames of 0.02 s give 0.06, even if `step` was
    // asked for 0.055.
    reply["secondsRun"] = static_cast<double>(ran) * e.Config().fixedDelta;
    if (ran < frames) {
        reply["framesAsked"] = frames;
        reply["stopped"] = "quit";
    }
}

}  // namespace

void RegisterTimeCommands(Console& console, engine::Engine& e, FrameStepper& stepper) {
    // The bound on seconds is the same hour of frames as `frames` allows.
    const double frame = e.Config().fixedDelta;
    char summary[160];
    std::snprintf(summary, sizeof summary, "runs real seconds as the nearest whole number of %g s frames", frame);
    console.Register({"step",
                      {Arg::Number("seconds", 0, static_cast<double>(MAX_FRAMES) * frame)},
                      summary,
                      [&e, &stepper, frame](const CommandArgs& a, Json& r) {
                          const double seconds = a.Number(0);
                          // With frames of 0.02 s, 0.055 s is 2.75 frames and runs as 3. The
                          // minimum holds the rounded count to the same limit as `frames`.
                          const long long frames = std::min(MAX_FRAMES, std::llround(seconds / frame));
                          // Zero seconds is a valid request that runs nothing. A positive time
                          // that rounds to zero is refused instead, as 0.009 s would be with
                          // frames of 0.02 s (0.45 of a frame).
                          if (frames == 0 && seconds > 0) {
                              char why[160];
                              std::snprintf(why, sizeof why,
                                            "step %g rounds to no frame: frames are %g s, the shortest step is %g s",
                                            seconds, frame, frame / 2);
                              r["error"] = why;
                              return false;
                          }
                          RunFrames(e, stepper, frames, r);
                          return true;
                      }});
    console.Register({"frames",
                      {Arg::Integer("n", 0, MAX_FRAMES)},
                      "runs n fixed frames",
                      [&e, &stepper](const CommandArgs& a, Json& r) {
                          RunFrames(e, stepper, a.Integer(0), r);
                          return true;
                      }});
    console.Register({"timescale",
                      {Arg::Number("value", 0, 100).Optional()},
                      "the game clock's time scale",
                      [&e](const CommandArgs& a, Json& r) {
                          // Without an argument the command is a plain query; the reply reads the
                          // scale back from the clock in both cases.
                          if (a.Has(0)) e.GetClock().SetTimeScale(a.Float(0));
                          r["timeScale"] = e.GetClock().TimeScale();
                          return true;
                      }});
    console.Register({"state", {}, "clocks, scene, object and work counts", [&e](const CommandArgs&, Json& r) {
                          Clocks(e, r);
                          r["timeScale"] = e.GetClock().TimeScale();
                          // There may be no active scene, which is answered with an empty name and
                          // zero objects. The persistent scene is counted separately.
                          engine::Scene* scene = e.Scenes().ActiveScene();
                          r["scene"] = scene ? scene->Name() : "";
                          r["objects"] = scene ? scene->ObjectCount() : 0;
                          r["persistentObjects"] = e.Scenes().PersistentScene().ObjectCount();
                          r["updating"] = e.GetLifecycle().UpdateCount();
                          r["routines"] = e.GetSubsystem<engine::RoutineScheduler>().RunningCount();
                          r["tweens"] = e.GetSubsystem<engine::TweenManager>().ActiveCount();
                          return true;
                      }});
    console.Register(
        {"hash", {}, "fingerprint of clocks, objects, random sequence and store", [&e](const CommandArgs&, Json& r) {
             const StateHash h = HashWorldState(e);
             // Sixteen hex digits and the terminator. A string keeps all 64 bits, where JSON
             // readers that hold numbers as doubles are exact only up to 2^53.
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

/*
 * Runs two timers from the unscaled frame time: one paces the reachability samples, the other
 * limits the wait for a first online sample.
 */
#include "services/InternetWatch.h"

#include "engine/base/Log.h"
#include "engine/time/Time.h"
#include "services/AppTrackingTransparency.h"
#include "services/ApplicationStart.h"

namespace Korvane {

void InternetWatch::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    untilSample -= dt;
    if (untilSample <= 0.0f) {
        // Adding the period keeps the overshoot: -0.02 becomes 0.98, so long frames do not slow
        // the pace.
        untilSample += PERIOD;
        Sample();
    }
    if (!waitingForInternet) return;
    if (sampled && lastSample) {
        waitingForInternet = false;
        engine::Log::Message("Internet Ready");
        if (AppTrackingTransparency* att = AppTrackingTransparency::Instance()) att->Initialize();
        return;
    }
    waited += dt;
    if (waited > ApplicationStart::INTERNET_WAIT_SECONDS) {
        waitingForInternet = false;
        engine::Log::Error("Internet is not Ready");
    }
}

void InternetWatch::Sample() {
    const bool now = ApplicationStart::IntenetAvaiable();
    ++samples;
    // The first sample counts as a change even when it is false, so subscribers get a starting
    // value.
    const bool changed = !sampled || now != lastSample;
    sampled = true;
    lastSample = now;
    if (changed) ApplicationStart::InternetSubject().OnNext(now);
}

}  // namespace Korvane

/*
 * Sets the initialised flag from a routine one frame after the first Initialize call; a separate
 * started flag keeps later calls from launching a second routine.
 */
#include "services/AppTrackingTransparency.h"

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace Korvane {
namespace {

engine::Routine MarkNextFrame(AppTrackingTransparency* att) {
    co_await engine::NextFrame{};
    att->initialized = true;
}

}  // namespace

void AppTrackingTransparency::Initialize() {
    if (started) return;
    started = true;
    engine::StartRoutine(*this, MarkNextFrame(this));
}

}  // namespace Korvane

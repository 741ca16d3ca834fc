/*
 * Applies application-wide display options from scene components: the sleep timeout at Start,
 * vertical sync and frame rate at Awake.
 */
#include "services/DisplaySettings.h"

#include "engine/platform/Application.h"

namespace Korvane {

void NeverSleep::Start() { engine::Application::SetSleepTimeout(engine::Application::SLEEP_NEVER); }

void TargetFPS::Awake() {
    engine::Application::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(fps);
}

}  // namespace Korvane

/*
 * Forwards each call to the clock of the current engine, looked up anew every time, so nothing is
 * cached here. The three running times are returned as float, whose steps grow coarser as the
 * value rises.
 */
#include "engine/time/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::DeltaTime() { return Engine::Current().GetClock().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().GetClock().UnscaledDeltaTime(); }
float Time::GameTime() { return static_cast<float>(Engine::Current().GetClock().Time()); }
float Time::UnscaledTime() { return static_cast<float>(Engine::Current().GetClock().UnscaledTime()); }
float Time::RealtimeSinceStartup() { return static_cast<float>(Engine::Current().GetClock().RealtimeSinceStartup()); }
uint64_t Time::FrameCount() { return Engine::Current().GetClock().FrameCount(); }
float Time::TimeScale() { return Engine::Current().GetClock().TimeScale(); }
void Time::SetTimeScale(float value) { Engine::Current().GetClock().SetTimeScale(value); }

}  // namespace engine

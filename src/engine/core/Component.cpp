#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/platform/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool value) { Engine::Current().GetLifecycle().SetComponentEnabled(*this, value); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!running) {
        Log::Warning("Routine not started: '" + owner->Name() +
                     "' is inactive or its component disabled; activate it first.");
        return {};
    }
    return Engine::Current().Routines().Start(GetInstanceId(), std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { Engine::Current().Routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Current().Routines().StopAll(GetInstanceId()); }

}  // namespace engine

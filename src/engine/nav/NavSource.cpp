/*
 * Registers the component with Navigation while it is enabled; disabling looks the subsystem up by
 * pointer and skips a missing one.
 */
#include "engine/nav/NavSource.h"

#include "engine/core/Engine.h"
#include "engine/nav/Navigation.h"

namespace engine {

void NavSource::OnEnable() { Engine::Current().GetSubsystem<Navigation>().AddSource(*this); }

void NavSource::OnDisable() {
    if (Navigation* nav = Engine::Current().FindSubsystem<Navigation>()) nav->RemoveSource(*this);
}

}  // namespace engine

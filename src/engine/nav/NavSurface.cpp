/*
 * Passes its settings and itself on to Navigation, which does the work. HasNavMesh and OnDisable
 * look the subsystem up by pointer: without one there is no mesh and nothing to clear.
 */
#include "engine/nav/NavSurface.h"

#include "engine/core/Engine.h"
#include "engine/nav/Navigation.h"

namespace engine {

bool NavSurface::BuildNavMesh() { return Engine::Current().GetSubsystem<Navigation>().Bake(settings, this); }

bool NavSurface::UpdateNavMesh() { return Engine::Current().GetSubsystem<Navigation>().Refresh(settings, this); }

bool NavSurface::HasNavMesh() const {
    const Navigation* nav = Engine::Current().FindSubsystem<Navigation>();
    return nav && nav->HasNavMesh(this);
}

void NavSurface::OnDisable() {
    if (Navigation* nav = Engine::Current().FindSubsystem<Navigation>()) nav->Clear(this);
}

}  // namespace engine

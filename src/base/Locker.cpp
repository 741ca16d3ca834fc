/*
 * Keeps one opening callback for all wardrobes and runs it whenever the player steps into one. It
 * lives in a function-local static, so it exists by the first call, whichever side comes first.
 */
#include "base/Locker.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace {

std::function<void()>& OpenSkinTab() {
    static std::function<void()> open;
    return open;
}

}  // namespace

void Locker::SetOpenSkinTab(std::function<void()> open) { OpenSkinTab() = std::move(open); }

bool Locker::HasOpenSkinTab() { return static_cast<bool>(OpenSkinTab()); }

void Locker::InInteractableZoneResponse() {
    InteractableInMap::InInteractableZoneResponse();
    ++openCount;
    if (const std::function<void()>& open = OpenSkinTab()) open();
    else engine::Log::Warning("Locker: \"" + GetGameObject().Name() + "\" has no inventory to open");
}

/*
 * Makes an overlay object from the owner's own template, or else the fallback, and switches it on
 * and off through a reference the caller keeps. The class holds no state, so a caller runs Ensure
 * before SetShown, which does nothing on an empty reference.
 */
#include "services/ServiceOverlay.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace Korvane {

bool ServiceOverlay::Ensure(engine::Ref<engine::GameObject>& obj, const engine::Prefab& own,
                            const engine::Prefab& fallback, engine::Transform& parent, const char* owner) {
    if (obj) return true;
    const engine::Prefab& prefab = own ? own : fallback;
    if (!prefab) {
        engine::Log::Warning(std::string(owner) + ": no overlay template was given; nothing is shown.");
        return false;
    }
    obj = engine::Instantiate(prefab, &parent);
    // Made inactive, so creating the overlay does not show it before SetShown asks.
    if (engine::GameObject* o = obj.Get()) o->SetActive(false);
    return static_cast<bool>(obj);
}

bool ServiceOverlay::IsShown(const engine::Ref<engine::GameObject>& obj) {
    const engine::GameObject* o = obj.Get();
    return o && o->ActiveSelf();
}

void ServiceOverlay::SetShown(const engine::Ref<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(shown);
}

}  // namespace Korvane

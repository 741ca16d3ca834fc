/*
 * Combines the settings of the enabled groups on an object and its ancestors: alphas multiply,
 * while interaction and raycasts need every visited group to agree. Enabling or disabling a group
 * is reported to the event system.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void CanvasGroup::OnEnable() { EventSystem::NoteComponentsChanged(GetGameObject()); }
void CanvasGroup::OnDisable() { EventSystem::NoteComponentsChanged(GetGameObject()); }
namespace {

// Visits every enabled group from the object up; f returns false to stop.
template <typename F>
void WalkGroups(const GameObject& object, F&& f) {
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent()) {
        const GameObject& o = t->GetGameObject();
        bool stop = false;
        for (size_t i = 0; i < o.ComponentCount() && !stop; ++i) {
            const auto* g = dynamic_cast<const CanvasGroup*>(o.ComponentAt(i));
            if (!g || !g->IsEnabled()) continue;
            // The visitor runs before the flag is tested, so a group that ignores its parents
            // still counts itself. Stopping also skips later components on the same object.
            if (!f(*g) || g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1.0f;
    WalkGroups(object, [&a](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

// Covers this object alone, without the walk. When ignoresParents comes back true, the caller
// should leave out the ancestors' alpha.
float CanvasGroup::OwnAlpha(const GameObject& object, bool& ignoresParents) {
    float a = 1.0f;
    ignoresParents = false;
    for (size_t i = 0; i < object.ComponentCount() && !ignoresParents; ++i) {
        const auto* g = dynamic_cast<const CanvasGroup*>(object.ComponentAt(i));
        if (!g || !g->IsEnabled()) continue;
        a *= g->alpha;
        ignoresParents = g->ignoreParentGroups;
    }
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool ok = true;
    // The assignment is also the return value: the first false ends the walk, so a parent's true
    // can't overwrite it. With no group, the answer stays true.
    WalkGroups(object, [&ok](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool ok = true;
    WalkGroups(object, [&ok](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace engine

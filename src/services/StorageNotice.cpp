/*
 * Polls the preference store each frame: a changed outage counter shows the notice and restarts
 * the hide and retry timers. The notice object is built from a shared template when first needed
 * and then reused.
 */
#include "services/StorageNotice.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/time/Time.h"
#include "services/EngineScoped.h"

namespace {

engine::Prefab& DefaultTemplate() {
    static EngineScoped<engine::Prefab> prefab;
    return prefab.Get();
}

}  // namespace

// Has to come before the first outage for that notice to appear; an object already built keeps its
// old template.
void StorageNotice::SetDefaultTemplate(engine::Prefab prefab) { DefaultTemplate() = std::move(prefab); }

void StorageNotice::Update() {
    const engine::PrefStore* store = engine::Prefs::Store();
    if (!store) return;
    const float now = engine::Time::UnscaledTime();
    if (store->Outages() != outagesSeen) {
        outagesSeen = store->Outages();
        Show();
        // An outage noticed at 10 s hides the notice at 14 s and allows the first retry at 12 s.
        hideAt = now + SHOW_SECONDS;
        retryAt = now + RETRY_SECONDS;
    }
    if (obj && now >= hideAt && obj->ActiveSelf()) obj->SetActive(false);
    if (store->IsHolding() && now >= retryAt) {
        retryAt = now + RETRY_SECONDS;
        engine::Prefs::Store()->RetryHeld();
    }
}

void StorageNotice::Show() {
    // Counted even when no template lets the notice appear.
    ++showCount;
    if (!obj) {
        const engine::Prefab& prefab = DefaultTemplate();
        if (!prefab) {
            if (!warnedNoTemplate) engine::Log::Warning("StorageNotice: no template was given; the notice cannot be shown.");
            warnedNoTemplate = true;
            return;
        }
        obj = engine::Instantiate(prefab, &GetTransform());
        if (!obj) return;
    }
    obj->SetActive(true);
}

bool StorageNotice::IsShown() const {
    const engine::GameObject* o = obj.Get();
    return o && o->ActiveInHierarchy();
}

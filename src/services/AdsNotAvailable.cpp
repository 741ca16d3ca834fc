/*
 * Shows a popup for a short time. Show creates it if there is none, activates it and starts a
 * timer whose tick calls Hide. Hide only deactivates the object, so the next Show reuses it.
 */
#include "services/AdsNotAvailable.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "services/EngineScoped.h"

namespace Korvane::Ads {
namespace {

engine::Prefab& DefaultTemplate() {
    static EngineScoped<engine::Prefab> prefab;
    return prefab.Get();
}

}  // namespace

void AdsNotAvailable::SetDefaultTemplate(engine::Prefab prefab) { DefaultTemplate() = std::move(prefab); }

void AdsNotAvailable::Show() {
    // Counts requests, including those for which no popup could be made.
    ++showCount;
    if (!obj) {
        const engine::Prefab& prefab = popupTemplate ? popupTemplate : DefaultTemplate();
        if (!prefab) {
            if (!warnedNoTemplate)
                engine::Log::Warning("AdsNotAvailable: no popup template was given; the notice cannot be shown.");
            warnedNoTemplate = true;
            return;
        }
        obj = engine::Instantiate(prefab, &GetTransform());
        if (!obj) return;
    }
    obj->SetActive(true);
    // The running timer is dropped before a new one starts. With a duration of 1 second, a second
    // Show at 0.6 hides the popup at 1.6; the old timer would have hidden it at 1.0.
    timer.Dispose();
    timer = engine::rx::Timer(timeDuration, true)
                .Subscribe(engine::Delegate<void(const int64_t&)>::Bind(this, &AdsNotAvailable::OnTimer));
}

void AdsNotAvailable::OnTimer(const int64_t&) { Hide(); }

void AdsNotAvailable::Hide() {
    if (engine::GameObject* o = obj.Get()) o->SetActive(false);
}

bool AdsNotAvailable::IsShown() const {
    const engine::GameObject* o = obj.Get();
    return o && o->ActiveInHierarchy();
}

}  // namespace Korvane::Ads

/*
 * Shows and hides one loading overlay through ServiceOverlay, obtaining the object on show from
 * the instance's template or the default.
 */
#include "services/LoadingAdsCanvas.h"

#include "services/EngineScoped.h"
#include "services/ServiceOverlay.h"

namespace Korvane {
namespace {

// A new engine boot starts with an empty default, so it must be set again.
engine::Prefab& DefaultTemplate() {
    static EngineScoped<engine::Prefab> prefab;
    return prefab.Get();
}

}  // namespace

void LoadingAdsCanvas::SetDefaultTemplate(engine::Prefab prefab) { DefaultTemplate() = std::move(prefab); }

void LoadingAdsCanvas::ShowLoading() {
    if (ServiceOverlay::Ensure(obj, overlayTemplate, DefaultTemplate(), GetTransform(), "LoadingAdsCanvas"))
        ServiceOverlay::SetShown(obj, true);
}

void LoadingAdsCanvas::HideLoading() { ServiceOverlay::SetShown(obj, false); }

bool LoadingAdsCanvas::IsShown() const { return ServiceOverlay::IsShown(obj); }

}  // namespace Korvane

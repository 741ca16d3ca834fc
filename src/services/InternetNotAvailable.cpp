/*
 * Shows and hides one overlay object and raises an InternetMessage when its visibility changes.
 * The object is obtained on the first show, and the default template lasts for one engine boot.
 */
#include "services/InternetNotAvailable.h"

#include "foundation/korvane/GameMessages.h"
#include "foundation/korvane/GameUtils.h"
#include "services/EngineScoped.h"
#include "services/ServiceOverlay.h"

namespace Korvane {
namespace {

engine::Prefab& DefaultTemplate() {
    static EngineScoped<engine::Prefab> prefab;
    return prefab.Get();
}

}  // namespace

void InternetNotAvailable::SetDefaultTemplate(engine::Prefab prefab) { DefaultTemplate() = std::move(prefab); }

void InternetNotAvailable::ShowLoading() {
    ServiceOverlay::Ensure(obj, overlayTemplate, DefaultTemplate(), GetTransform(), "InternetNotAvailable");
    // Ensure can leave obj empty; then nothing is shown and no message goes out, which also keeps
    // HideLoading silent.
    if (!obj || ServiceOverlay::IsShown(obj)) return;
    ServiceOverlay::SetShown(obj, true);
    GameUtils::RaiseMessage(InternetMessage{false});
}

void InternetNotAvailable::HideLoading() {
    if (!obj || !ServiceOverlay::IsShown(obj)) return;
    ServiceOverlay::SetShown(obj, false);
    GameUtils::RaiseMessage(InternetMessage{true});
}

bool InternetNotAvailable::IsShown() const { return ServiceOverlay::IsShown(obj); }

}  // namespace Korvane

#pragma once
// The loading overlay the mediation adapter shows in the half second before an interstitial
// and hides once the interstitial is gone. The interface kit supplies the template.
// Persistent; no bus events.
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "foundation/korvane/Singleton.h"

namespace Korvane {

class LoadingAdsCanvas : public Korvane::Singleton<LoadingAdsCanvas> {
public:
    static constexpr const char* TITLE = "Loading ad...";

    engine::Prefab overlayTemplate;
    engine::Ref<engine::GameObject> obj;

    void ShowLoading();
    void HideLoading();
    bool IsShown() const;

    static void SetDefaultTemplate(engine::Prefab prefab);
};

}  // namespace Korvane

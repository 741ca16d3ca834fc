#pragma once
// Beside a scene loader: each loading-progress report gives the app-open ad its chance to
// show (AppOpenAdManager::ShowAOAIfLoadedInLoadingTime), and once an app-open ad has closed
// the rest of the loader's least loading time is skipped.
// Listens to AppOpenAdMessage on the router; no bus events.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/korvane/GameMessages.h"
#include "foundation/korvane/MessageRouter.h"

namespace Korvane {

class SceneAutoLoad;

class LoadOpenAdsAfterLoadFlashScreen : public engine::Component {
public:
    engine::Ref<SceneAutoLoad> sceneAutoLoad;

    void Start() override;
    void OnDestroy() override;

private:
    void OnLoadingProgress(float progress);
    void OnAppOpenAd(const AppOpenAdMessage& message);

    MessageRouter::Handler<AppOpenAdMessage> handler;
};

}  // namespace Korvane

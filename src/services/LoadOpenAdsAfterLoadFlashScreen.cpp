/*
 * Links a scene loader to the app-open ad: progress reports go to the ad manager, and the ad's
 * closed message comes back as a flag on the loader. Without a loader, both directions do nothing.
 */
#include "services/LoadOpenAdsAfterLoadFlashScreen.h"

#include "foundation/korvane/GameUtils.h"
#include "services/AppOpenAdManager.h"
#include "services/SceneAutoLoad.h"

namespace Korvane {

void LoadOpenAdsAfterLoadFlashScreen::Start() {
    if (SceneAutoLoad* loader = sceneAutoLoad.Get())
        loader->onLoadingProgress.AddListener(
            engine::Delegate<void(float)>::Bind(this, &LoadOpenAdsAfterLoadFlashScreen::OnLoadingProgress));
    handler = MessageRouter::Handler<AppOpenAdMessage>::Bind(this, &LoadOpenAdsAfterLoadFlashScreen::OnAppOpenAd);
    GameUtils::AddHandler<AppOpenAdMessage>(handler);
}

// The handler is kept as a member so that the one removed here is the one Start added.
void LoadOpenAdsAfterLoadFlashScreen::OnDestroy() { GameUtils::RemoveHandler<AppOpenAdMessage>(handler); }

void LoadOpenAdsAfterLoadFlashScreen::OnLoadingProgress(float) {
    if (Ads::AppOpenAdManager::IsExist()) Ads::AppOpenAdManager::Instance()->ShowAOAIfLoadedInLoadingTime();
}

void LoadOpenAdsAfterLoadFlashScreen::OnAppOpenAd(const AppOpenAdMessage& message) {
    if (message.state != AppOpenAdState::CLOSED) return;
    // The loader is looked up again because it may be gone by the time the ad closes.
    if (SceneAutoLoad* loader = sceneAutoLoad.Get()) loader->skipMinLoadingTime = true;
}

}  // namespace Korvane

/*
 * Creates the start-up object, fills in its settings and builds the loading screen around it. The
 * settings are applied before the loading screen receives the component, and the quick-start flag
 * is read at that moment, so `SetQuickStart` has to be called earlier to have an effect.
 */
#include "app/PreloadScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "services/EngineScoped.h"
#include "services/SdkAutoInitializer.h"
#include "ui/DialogManager.h"
#include "ui/LoadingScreenPrefab.h"

namespace holdout {
namespace {

constexpr float QUICK_TIME_LOADING = 0.5f;
constexpr float QUICK_SHOW_AOA_WAIT = 0.25f;

bool& QuickStart() {
    static EngineScoped<bool> quick;
    return quick.Get();
}

}  // namespace

// Only stores the flag; a component that is already configured keeps its timings.
void SetQuickStart(bool quick) { QuickStart() = quick; }

void ConfigureStartup(Korvane::SdkAutoInitializer& startup) {
    // A normal start leaves both times at the component's own defaults.
    if (QuickStart()) {
        startup.timeLoading = QUICK_TIME_LOADING;
        startup.showAoaWait = QUICK_SHOW_AOA_WAIT;
    }
    startup.enableAppTrackingTransparency = true;
    startup.enableAppOpenAd = true;
    startup.enableAds = true;
    startup.enableAnalyticsService = true;
    startup.packageName = Korvane::DialogManager::packageName;
    // A policy link that is set wins; an empty one falls back to the default link.
    startup.policyLink = Korvane::DialogManager::policyLink.empty() ? Korvane::DialogManager::DEFAULT_POLICY_LINK
                                                                     : Korvane::DialogManager::policyLink;
    startup.sceneNameToLoad = Korvane::SceneName::Main;
}

void BuildPreloadScene(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateGameObject("SdkAutoInitializer");
    auto* startup = object->AddComponent<Korvane::SdkAutoInitializer>();
    ConfigureStartup(*startup);
    // It outlives its scene: the connectivity watch runs for the whole game.
    engine::DontDestroyOnLoad(*object);
    LoadingScreenPrefab::Build(scene, *startup);
}

}  // namespace holdout

#include "services/SceneCommands.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "services/AppOpenAdManager.h"
#include "services/ApplicationStart.h"
#include "services/InternetNotAvailable.h"
#include "services/LoadingAdsCanvas.h"
#include "services/SdkAutoInitializer.h"
#include "services/Transitions.h"

namespace holdout {
namespace {

using Korvane::SdkAutoInitializer;

// Reading the state creates nothing.
void SceneState(Json& r) {
    const engine::Scene* active = engine::Engine::Current().Scenes().ActiveScene();
    r["active"] = active ? active->Name() : "";
    r["buildIndex"] = active ? active->BuildIndex() : -1;

    const SdkAutoInitializer* startup = engine::FindObjectOfType<SdkAutoInitializer>(true);
    Json s;
    s["exists"] = startup != nullptr;
    s["running"] = startup && startup->Running();
    s["finished"] = startup && startup->Finished();
    Json steps = Json::array();
    if (startup)
        for (const std::string& step : startup->StepsDone()) steps.push_back(step);
    s["steps"] = std::move(steps);
    s["progressBar"] = startup ? startup->LoadingProgress() : 0.0f;
    s["progressDone"] = startup && startup->LoadingDone();
    s["loadProgress"] = startup ? startup->SceneLoadProgress() : 0.0f;
    s["appOpenAdShown"] = startup && startup->ShowedAppOpenAd();
    r["startup"] = std::move(s);

    auto* aoa = engine::FindObjectOfType<Korvane::Ads::AppOpenAdManager>(true);
    Json a;
    a["initialized"] = aoa && aoa->initialized;
    a["available"] = aoa && aoa->IsAppOpenAdAvailable();
    a["shown"] = aoa ? aoa->ShownCount() : 0;
    r["appOpen"] = std::move(a);

    const auto* overlay = engine::FindObjectOfType<Korvane::InternetNotAvailable>(true);
    Json n;
    n["available"] = Korvane::ApplicationStart::IntenetAvaiable();
    n["overlayShown"] = overlay && overlay->IsShown();
    r["internet"] = std::move(n);

    const auto* loading = engine::FindObjectOfType<Korvane::LoadingAdsCanvas>(true);
    r["loadingAdsShown"] = loading && loading->IsShown();

    const Transitions* transition = engine::FindObjectOfType<Transitions>(true);
    Json t;
    t["exists"] = transition != nullptr;
    t["shown"] = transition && transition->IsShown();
    t["opening"] = transition ? transition->Opening() : 1.0f;
    r["transition"] = std::move(t);
}

}  // namespace

void RegisterSceneCommands(Console& console) {
    console.Register({"scene",
                      {},
                      "the active scene, the start-up's steps and loading bar, internet, the transition",
                      [](const CommandArgs&, Json& r) {
                          SceneState(r);
                          return true;
                      }});
    console.Register({"scene load",
                      {Arg::Choice("name", {"Preload", "Main", "Menu"})},
                      "opens a scene at the end of the frame",
                      [](const CommandArgs& a, Json& r) {
                          const std::string& name = a.Text(0);
                          if (!engine::Engine::Current().Scenes().LoadScene(name)) {
                              r["error"] = "the scene " + name + " is not registered";
                              return false;
                          }
                          r["loading"] = name;
                          return true;
                      }});
}

}  // namespace holdout

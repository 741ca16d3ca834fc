/*
 * Registers three console commands over the scene system and builds one JSON answer about the
 * start-up and the services around it. The plain query goes through SceneState, which looks each
 * object up afresh and writes a resting value where one is missing, so the answer keeps the same
 * keys. The two loading commands take different paths: one hands the name to the scene manager,
 * the other builds a SceneAutoLoad object that goes on working over later frames. A handler that
 * fails writes an error and returns false.
 */
#include "services/SceneCommands.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "services/AppOpenAdManager.h"
#include "services/ApplicationStart.h"
#include "services/InternetNotAvailable.h"
#include "services/LoadOpenAdsAfterLoadFlashScreen.h"
#include "services/LoadingAdsCanvas.h"
#include "services/SceneAutoLoad.h"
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
    // When StartServicesAtOnce is called before Start, this turns true although running never was
    // and the list of steps stays empty, because that path records none.
    s["finished"] = startup && startup->Finished();
    Json steps = Json::array();
    if (startup)
        for (const std::string& step : startup->StepsDone()) steps.push_back(step);
    s["steps"] = std::move(steps);
    // The bar runs on time alone, while loadProgress is the scene load's own figure. The two can
    // differ: the bar may stand at 1 while the load is still short of its held-back point.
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

    const auto* autoLoad = engine::FindObjectOfType<Korvane::SceneAutoLoad>(true);
    Json l;
    l["exists"] = autoLoad != nullptr;
    l["scene"] = autoLoad ? Korvane::SceneNameOf(autoLoad->sceneNameToLoad) : "";
    l["isLoaded"] = autoLoad && autoLoad->isLoaded;
    l["skipMinLoadingTime"] = autoLoad && autoLoad->skipMinLoadingTime;
    // Borrowed from the loader's shared pointer and used only within this call. It stays null
    // until LoadScene has started a load, so during the loader's opening delay loadProgress reads
    // 0.
    const engine::AsyncOperation* op = autoLoad ? autoLoad->Operation() : nullptr;
    l["loadProgress"] = op ? op->Progress() : 0.0f;
    // False both when there is no load and while a load is being held, so read it together with
    // loadProgress.
    l["activationAllowed"] = op && op->AllowSceneActivation();
    r["autoLoad"] = std::move(l);
}

// Main also answers for a name that is not listed. The command's Choice list holds the same three
// names, so a new scene must be added there, here and in SceneName.
Korvane::SceneName SceneNamed(const std::string& name) {
    if (name == "Preload") return Korvane::SceneName::Preload;
    if (name == "Menu") return Korvane::SceneName::Menu;
    return Korvane::SceneName::Main;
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
    console.Register({"scene autoload",
                      {Arg::Choice("name", {"Preload", "Main", "Menu"}), Arg::Number("minLoadingTime", 0.0, 600.0)},
                      "a scene loader in the active scene: loads the scene in the background and activates it "
                      "once it is ready and minLoadingTime game seconds have passed (an app-open ad's close skips "
                      "the rest)",
                      [](const CommandArgs& a, Json& r) {
                          engine::Scene* active = engine::Engine::Current().Scenes().ActiveScene();
                          if (!active) {
                              r["error"] = "no scene is open";
                              return false;
                          }
                          // One loader at a time: a new one replaces the one before.
                          if (auto* before = engine::FindObjectOfType<Korvane::SceneAutoLoad>(true))
                              engine::Destroy(&before->GetGameObject());
                          // The search for an older loader comes before this line, so it cannot
                          // find and destroy the new one.
                          engine::GameObject* o = active->CreateGameObject("SceneAutoLoad");
                          auto* loader = o->AddComponent<Korvane::SceneAutoLoad>();
                          // The loader reads its scene, minimum time and activation setting only
                          // after its 0.15 s delay, so filling them in after AddComponent is in
                          // time.
                          loader->sceneNameToLoad = SceneNamed(a.Text(0));
                          loader->minLoadingTime = static_cast<float>(a.Number(1));
                          // Without this the loader never starts ActiveAfterLoad, and
                          // minLoadingTime would have no effect.
                          loader->setActiveAfterLoad = true;
                          // The ad component needs the loader's pointer to reach
                          // skipMinLoadingTime; both sit on the same object, so destroying that
                          // object removes the pair.
                          o->AddComponent<Korvane::LoadOpenAdsAfterLoadFlashScreen>()->sceneAutoLoad = loader;
                          r["loading"] = a.Text(0);
                          return true;
                      }});
}

}  // namespace holdout

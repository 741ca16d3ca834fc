/*
 * Waits out a delay, starts a background load of the named scene and, when activation is to be
 * held, runs a second routine that lets the scene in. The first routine records whether the target
 * is already open before LoadScene reads isLoaded, so an open scene is loaded again only with
 * allowReload. A name that gives no operation is logged and leaves isLoaded as it was.
 */
#include "services/SceneAutoLoad.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace Korvane {

void SceneAutoLoad::Start() { engine::StartRoutine(*this, StartAfterDelay()); }

engine::Routine SceneAutoLoad::StartAfterDelay() {
    co_await engine::WaitForSeconds{delayLoadingTime + START_DELAY};
    isLoaded = TargetLoaded();
    LoadScene();
}

bool SceneAutoLoad::TargetLoaded() const {
    std::vector<engine::Scene*> scenes;
    engine::Engine::Current().Scenes().LoadedScenes(scenes);
    const char* name = SceneNameOf(sceneNameToLoad);
    for (const engine::Scene* s : scenes)
        if (s && s->Name() == name) return true;
    return false;
}

void SceneAutoLoad::LoadScene() {
    if (isLoaded && !allowReload) return;
    load = engine::Engine::Current().Scenes().LoadSceneAsync(SceneNameOf(sceneNameToLoad));
    if (!load) {
        engine::Log::Error(std::string("SceneAutoLoad: no scene named ") + SceneNameOf(sceneNameToLoad) + " to load");
        return;
    }
    isLoaded = true;
    if (setActiveAfterLoad) {
        load->SetAllowSceneActivation(false);
        engine::StartRoutine(*this, ActiveAfterLoad());
    }
}

engine::Routine SceneAutoLoad::ActiveAfterLoad() {
    float elapsed = 0.0f;
    // The local copy keeps this operation alive for the whole routine, even if a later LoadScene
    // puts another one in load.
    const std::shared_ptr<engine::AsyncOperation> op = load;
    while (!op->IsDone()) {
        if (!op->AllowSceneActivation() && op->Progress() >= HELD_POINT &&
            (elapsed >= minLoadingTime || skipMinLoadingTime)) {
            op->SetAllowSceneActivation(true);
            onLoadSuccess.Invoke();
        }
        elapsed += engine::Time::DeltaTime();
        // The ratio is not clamped: with minLoadingTime 6, 3 s gives 0.5, and a load still running
        // at 9 s gives 1.5.
        onLoadingProgress.Invoke(minLoadingTime > 0.0f ? elapsed / minLoadingTime : 1.0f);
        co_await engine::NextFrame{};
    }
}

}  // namespace Korvane

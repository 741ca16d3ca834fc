#pragma once
// Loads a scene by name once it starts (after delayLoadingTime + 0.15 s). With
// setActiveAfterLoad the new scene's activation is held until the load reaches 0.9 and
// minLoadingTime has passed (or skipMinLoadingTime is set, as the app-open ad's close does);
// meanwhile elapsed / minLoadingTime is reported each frame through onLoadingProgress.
// A load replaces the open scenes, so the unload before a reload is the replacement itself.
// No bus events.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/Routine.h"
#include "services/SceneName.h"

namespace Korvane {

class SceneAutoLoad : public engine::Component {
public:
    static constexpr float START_DELAY = 0.15f;
    static constexpr float HELD_POINT = 0.9f;

    SceneName sceneNameToLoad = SceneName::Main;
    float minLoadingTime = 6.0f;
    float delayLoadingTime = 0.0f;
    bool skipMinLoadingTime = false;
    bool allowReload = false;
    bool setActiveAfterLoad = false;
    bool autoUnload = true;
    bool isLoaded = false;
    engine::Event<float> onLoadingProgress;
    engine::Event<> onLoadSuccess;

    void Start() override;
    void LoadScene();

    // The load started, if any (for the console and tests).
    const engine::AsyncOperation* Operation() const { return load.get(); }

private:
    engine::Routine StartAfterDelay();
    engine::Routine ActiveAfterLoad();
    bool TargetLoaded() const;

    std::shared_ptr<engine::AsyncOperation> load;
};

}  // namespace Korvane

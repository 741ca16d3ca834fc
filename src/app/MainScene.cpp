#include "app/MainScene.h"

#include "base/CameraManagerPrefab.h"
#include "combat/AudioManagerPrefab.h"
#include "combat/DroneController.h"
#include "combat/DronePrefab.h"
#include "combat/PlayerController.h"
#include "combat/PlayerPrefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "foundation/ubrix/SaveLoad.h"
#include "gameplay/GPExecutor.h"
#include "kit/TransitionsPrefab.h"
#include "level/GPBrenvale.h"
#include "level/GameplayAnalytics.h"
#include "ui/BaseScene.h"
#include "ui/DialogManager.h"
#include "ui/HudPrefab.h"
#include "ui/TutorialPrefab.h"

namespace holdout {

void BuildMainScene(engine::Scene& scene) {
    // The driver comes first: its start runs before the interface's, so the gameplay's listeners
    // of the level events (which advance the stored level) run before those that show it.
    engine::GameObject* gameplayObject = scene.CreateGameObject("Gameplay");
    auto* driver = gameplayObject->AddComponent<GPExecutor>();
    auto* gameplay = gameplayObject->AddComponent<GPBrenvale>();
    driver->gameplay = gameplay;
    gameplayObject->AddComponent<GameplayAnalytics>()->gameplay = gameplay;

    // The map is made by the gameplay when it wakes; the player stands on its start.
    engine::GameObject* player = engine::Instantiate(PlayerPrefab::Make());
    auto* controller = player->GetComponent<PlayerController>();
    gameplay->player = controller;
    // Off until the gameplay finds it unlocked when it wakes.
    engine::GameObject* droneRig = engine::Instantiate(DronePrefab::Make(&player->GetTransform()));
    gameplay->drone = droneRig->GetComponentInChildren<DroneController>(true);

    HudPrefab::Parts hud = HudPrefab::Build(scene);
    gameplay->variableJoystick = hud.joystick;
    if (controller) controller->joystick = hud.joystick;
    gameplay->tutorial = TutorialPrefab::Make(hud.manager);

    engine::Instantiate(CameraManagerPrefab::Make(&player->GetTransform()));
    scene.CreateGameObject("SaveLoad")->AddComponent<Ubrix::SaveLoad>();
    AudioManagerPrefab::BuildSceneAudio(scene);

    // The back key closes the top panel; the dialogs listen again on the freshly emptied bus.
    scene.CreateGameObject("BaseScene")->AddComponent<Korvane::BaseScene>();
    Korvane::DialogManager::Instance()->Listen();

    // The circular transition opens the view as the scene starts and closes it for a replay.
    engine::Instantiate(TransitionsPrefab::Make());
}

}  // namespace holdout

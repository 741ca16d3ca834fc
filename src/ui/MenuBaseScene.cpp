/*
 * Loads the game scene when the play button is clicked, behind the transition's fade if an overlay
 * exists and at once if not.
 */
#include "ui/MenuBaseScene.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "services/SceneName.h"
#include "services/Transitions.h"

namespace Korvane {

void MenuBaseScene::Start() {
    BaseScene::Start();
    if (engine::Button* b = playButton.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &MenuBaseScene::OnClickPlay));
}

void MenuBaseScene::OnClickPlay() {
    // Captures nothing, so it can run after this object is gone.
    auto open = [] { engine::Engine::Current().Scenes().LoadScene(SceneNameOf(SceneName::Main)); };
    if (Transitions* overlay = Transitions::Instance()) overlay->FadeIn(open);
    else open();
}

void MenuBaseScene::OnBaseBack() { LoadPrevScene(); }

}  // namespace Korvane

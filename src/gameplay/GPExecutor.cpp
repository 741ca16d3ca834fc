/*
 * Passes the scene's start, frame and play-button calls on to the referenced gameplay, and handles
 * pausing and reloading itself. Without a gameplay those calls do nothing, yet initialisation is
 * still announced.
 */
#include "gameplay/GPExecutor.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "foundation/Observer.h"
#include "services/Transitions.h"

void GPExecutor::Start() {
    if (GPBase* g = gameplay.Get()) g->OnInitializationGame();
    onInitializationDone.Invoke();
}

void GPExecutor::Update() {
    if (GPBase* g = gameplay.Get()) g->CheckGameLogic();
}

void GPExecutor::StartGame() {
    if (GPBase* g = gameplay.Get()) g->OnStartGame();
}

void GPExecutor::PauseGame() {
    // Flag and time scale change before the event, so listeners find the game already paused;
    // resuming keeps the same order.
    IsPause = true;
    engine::Time::SetTimeScale(0.0f);
    onPauseGame.Invoke();
}

void GPExecutor::ResumeGame() {
    IsPause = false;
    engine::Time::SetTimeScale(1.0f);
    onResumeGame.Invoke();
}

void GPExecutor::Replay() {
    // The reload happens only once the overlay has closed.
    if (Transitions* overlay = Transitions::Instance()) overlay->FadeIn([] { ReloadScene(); });
    else ReloadScene();
}

void GPExecutor::ReloadScene() {
    // Emptied before the load is requested, so observers added by the new scene are not removed.
    Observer::Instance().RemoveAllObserver();
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    if (engine::Scene* active = scenes.ActiveScene()) scenes.LoadScene(active->BuildIndex());
}

/*
 * Registers the gameplay under its scene role while it lives, and brackets a level with a flag and
 * two events.
 */
#include "gameplay/GPBase.h"

#include "data/Utilities.h"

void GPBase::OnStartGame() {
    // Set before the event, so listeners already see the new state.
    IsInGameplay = true;
    onStartGame.Invoke();
}

void GPBase::OnEndGame() {
    IsInGameplay = false;
    onEndGame.Invoke();
}

void GPBase::Awake() {
    Tamsk::Utilities::SetSceneObject(Tamsk::Utilities::SceneRole::Gameplay, *this, static_cast<GPBase*>(this));
}

void GPBase::OnDestroy() { Tamsk::Utilities::ClearSceneObject(Tamsk::Utilities::SceneRole::Gameplay, *this); }

/*
 * Keeps an NPC's animator flag in step with the level, through bus events and a check when it is
 * enabled.
 */
#include "base/NpcController.h"

#include "data/Utilities.h"
#include "engine/core/GameObject.h"
#include "foundation/Observer.h"
#include "gameplay/GPBase.h"

const int NpcController::IsInCombat = engine::Animator::StringToHash(NpcController::IS_IN_COMBAT_NAME);

void NpcController::Start() {
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::StartGameLevel, CallbackObserverVoid::Bind(this, &NpcController::StartLevelAnim));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(this, &NpcController::EndLevelAnim));
}

// An NPC enabled during a level may have missed StartGameLevel, so the flag is set from the
// gameplay state. The animator is found first, since SetInCombat does nothing without one.
void NpcController::OnEnable() {
    if (!anim) anim = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    const GPBase* gameplay = Tamsk::Utilities::Gameplay();
    if (gameplay && gameplay->IsInGameplay) SetInCombat(true);
}

void NpcController::StartLevelAnim() { SetInCombat(true); }
void NpcController::EndLevelAnim() { SetInCombat(false); }

void NpcController::SetInCombat(bool value) {
    if (engine::Animator* a = anim.Get()) a->SetBool(IsInCombat, value);
}

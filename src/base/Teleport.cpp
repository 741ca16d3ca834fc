/*
 * Runs a transfer between two linked pads as a chain of timed steps. OnTriggerEnter starts
 * TeleportSequence, whose EnterTeleport pauses the game and closes both gates; a delayed call then
 * runs InsideTeleport, and the sequence built there ends in ExitTeleport, which resumes the game.
 * The pad stepped on drives the whole chain and marks the partner as transferring too, so neither
 * takes a second entry. Callbacks hold a Ref and look the pad up again when they fire, since it
 * may be gone by then.
 */
#include "base/Teleport.h"

#include <utility>

#include "base/MapManager.h"
#include "base/UITeleport.h"
#include "combat/PlayerAnim.h"
#include "combat/PlayerController.h"
#include "data/Utilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "foundation/GameEvents.h"
#include "gameplay/GPBase.h"
#include "gameplay/GPExecutor.h"
#include "gameplay/GameLayers.h"

namespace {

bool InLevel() {
    const GPBase* gameplay = Tamsk::Utilities::Gameplay();
    return gameplay && gameplay->IsInGameplay;
}

}  // namespace

void Teleport::Start() {
    Observer::Instance().AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(this, &Teleport::OnEndGameLevel));
}

void Teleport::OnEnable() { OnObjectActive(); }

void Teleport::OnDestroy() {
    gateTween.Kill();
    walkOut.Kill();
    step.Kill();
    // A pad gone mid-transfer must not leave the game paused and the player without control.
    if (transferring) {
        if (GPExecutor::IsExist()) GPExecutor::Instance()->ResumeGame();
        Raise<EventID::ExitTeleport>();
    }
}

bool Teleport::IsOpen() const {
    const Teleport* other = otherTeleport.Get();
    return other && other->GetGameObject().ActiveInHierarchy() && !isGateUp;
}

engine::Tween Teleport::MoveGate(float height, float duration, std::function<void()> action) {
    gateTween.Kill();
    engine::Transform* g = gate.Get();
    // Without a gate the action runs at once, so a caller waiting on it still goes on, and an
    // empty tween comes back.
    if (!g) {
        if (action) action();
        return {};
    }
    gateTween = engine::DoLocalMoveY(*g, height, duration).SetUpdate(true);
    if (action) gateTween.OnComplete(std::move(action));
    return gateTween;
}

engine::Tween Teleport::GateUp(float duration, std::function<void()> action) {
    // The flag changes before the move, so IsOpen follows where the gate is heading: a pad counts
    // as open as soon as its gate starts to sink.
    isGateUp = true;
    return MoveGate(GATE_UP_HEIGHT, duration, std::move(action));
}

engine::Tween Teleport::GateDown(float duration, std::function<void()> action) {
    isGateUp = false;
    return MoveGate(GATE_DOWN_HEIGHT, duration, std::move(action));
}

void Teleport::RequestRebuild() {
    if (MapManager* map = Tamsk::Utilities::MapManager()) map->RebuildNavigation();
}

void Teleport::OnObjectActive() {
    Teleport* other = otherTeleport.Get();
    // The first pad of a pair to be enabled stops here; the second finds its partner active and
    // opens both.
    if (!other || !other->GetGameObject().ActiveInHierarchy()) return;
    const engine::Ref<Teleport> self(this);
    GateDown(GATE_SECONDS, [self] {
        if (Teleport* t = self.Get()) t->RequestRebuild();
    });
    other->GateDown(GATE_SECONDS);
}

void Teleport::OnEndGameLevel() {
    const Teleport* other = otherTeleport.Get();
    // Each pad hears the level end for itself and lowers only its own gate.
    if (!isGateUp || !other || !other->GetGameObject().ActiveInHierarchy()) return;
    const engine::Ref<Teleport> self(this);
    GateDown(GATE_SECONDS, [self] {
        if (Teleport* t = self.Get()) t->RequestRebuild();
    });
}

void Teleport::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() != GameLayers::PLAYER) return;
    // May be null here. The check below calls IsOpen first, which is false without a partner, so
    // the dereference after it is not reached.
    const Teleport* partner = otherTeleport.Get();
    // A closed pad (partner absent, gate up) and a transfer already running take no one.
    if (!IsOpen() || transferring || partner->transferring || !Tamsk::Utilities::Player()) return;
    TeleportSequence();
}

void Teleport::TeleportSequence() {
    // Set before the pause, so that OnDestroy knows from here on that there is a pause to undo.
    transferring = true;
    EnterTeleport();
    const engine::Ref<Teleport> self(this);
    step = engine::DelayedCall(
        BLACK_OUT_SECONDS,
        [self] {
            if (Teleport* t = self.Get()) t->InsideTeleport();
        },
        true);
}

void Teleport::EnterTeleport() {
    Raise<EventID::EnterTeleport>();
    if (GPExecutor::IsExist()) GPExecutor::Instance()->PauseGame();
    GateUp(GATE_SECONDS);
    Teleport* other = otherTeleport.Get();
    // Zero duration: the partner's gate must already be up when the player arrives, because
    // InsideTeleport then lowers it.
    if (other) other->GateUp(0.0f);
    if (UITeleport* ui = uiTeleport.Get()) {
        if (engine::Image* panel = ui->blackPanel.Get()) panel->GetGameObject().SetActive(true);
    }
    if (other) {
        other->transferring = true;
        if (engine::BoxCollider* box = other->boxCollider.Get()) box->SetEnabled(false);
    }
}

void Teleport::InsideTeleport() {
    if (UITeleport* ui = uiTeleport.Get()) ui->FadeOut(FADE_OUT_SECONDS);
    PlayerController* player = Tamsk::Utilities::Player();
    Teleport* other = otherTeleport.Get();
    // With nobody to move or nowhere to go the exit still has to run, or the game would stay
    // paused and this pad would stay marked as transferring.
    if (!player || !other) {
        ExitTeleport();
        return;
    }
    engine::Transform& body = player->GetTransform();
    body.SetLocalEulerAngles({0.0f, ARRIVAL_YAW, 0.0f});
    const engine::Transform* out = other->movePos.Get();
    const glm::vec3 arrival = other->GetTransform().Position();
    // Without an exit spot the walk ends where it began, and the sequence keeps its length.
    const glm::vec3 walkTo = out ? out->Position() : arrival;
    const engine::Ref<Teleport> self(this);
    const engine::Ref<Teleport> partner(other);
    const engine::Ref<PlayerAnim> anim = player->animController;
    // Counted from here: the jump takes no time, the partner's gate sinks until 0.5 s, the walk
    // lasts until 1.0 s, then ExitTeleport runs. The wait must not be shorter than the gate's
    // move, or the player would walk through a fence still sinking.
    walkOut = engine::NewSequence();
    walkOut.Append(engine::DoMove(body, arrival, 0.0f));
    walkOut.AppendCallback([partner] {
        if (Teleport* p = partner.Get()) p->GateDown(GATE_SECONDS);
    });
    walkOut.AppendInterval(GATE_SECONDS);
    walkOut.AppendCallback([anim] {
        if (PlayerAnim* a = anim.Get()) a->ExitTeleportAnim(true);
    });
    walkOut.Append(engine::DoMove(body, walkTo, WALK_OUT_SECONDS));
    walkOut.AppendCallback([self] {
        if (Teleport* t = self.Get()) t->ExitTeleport();
    });
    walkOut.SetUpdate(true);
}

void Teleport::ExitTeleport() {
    Raise<EventID::ExitTeleport>();
    if (GPExecutor::IsExist()) GPExecutor::Instance()->ResumeGame();
    transferring = false;
    Teleport* other = otherTeleport.Get();
    if (other) {
        other->transferring = false;
        // After a full walk on a pad from TeleportPrefab the player stands 1.9 from its centre,
        // past the trigger's edge at 0.8.
        if (engine::BoxCollider* box = other->boxCollider.Get()) box->SetEnabled(true);
    }
    // Outside a level the pair stays open. After a full trip the partner's gate is already down,
    // so only this one sinks, and no rebuild is requested because EnterTeleport requested none
    // when it closed them.
    if (!InLevel()) {
        GateDown(GATE_SECONDS);
        return;
    }
    if (other) other->GateUp(GATE_SECONDS);
    const engine::Ref<Teleport> self(this);
    GateUp(GATE_SECONDS, [self] {
        if (Teleport* t = self.Get()) t->RequestRebuild();
    });
}

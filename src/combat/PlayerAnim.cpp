/*
 * Feeds the player's animator and builds the state machine it runs. Bus events subscribed in Start
 * set the death and revive triggers, the animator's clock and the run playback speed.
 * PlayerController's frame step supplies the move speed and the run blend through OnVelocity,
 * SetFloatAnimRun and SetAnimRunAndGun. All of this reaches the states through parameters, so the
 * names hashed here must match those BuildController declares. Without an animator the setters do
 * nothing.
 */
#include "combat/PlayerAnim.h"

#include <cmath>
#include <string>

#include "combat/ActiveRootMotion.h"
#include "combat/FixedAnimationLength.h"
#include "combat/PlayerController.h"
#include "combat/RandomAnimValue.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

const int PlayerAnim::SPEED = engine::Animator::StringToHash("Speed");
const int PlayerAnim::RUN_SPEED = engine::Animator::StringToHash("RunSpeed");
const int PlayerAnim::SHOOT = engine::Animator::StringToHash("Shoot");
const int PlayerAnim::DEATH = engine::Animator::StringToHash("Death");
const int PlayerAnim::REVIVE = engine::Animator::StringToHash("Revive");
const int PlayerAnim::INPUT_X = engine::Animator::StringToHash("InputX");
const int PlayerAnim::INPUT_Y = engine::Animator::StringToHash("InputY");
const int PlayerAnim::EXIT_TELEPORT = engine::Animator::StringToHash("ExitTeleport");

void PlayerAnim::Awake() {
    // An animator assigned beforehand is kept; the search only fills an empty reference.
    if (!anim) anim = GetGameObject().GetComponentInChildren<engine::Animator>(true);
    controller = GetGameObject().GetComponent<PlayerController>();
}

void PlayerAnim::Start() {
    // Read once directly, so the run speed is right before any upgrade event arrives.
    GetAnimStat();
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::UpgradeStat, CallbackObserverVoid::Bind(this, &PlayerAnim::GetAnimStat));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(this, &PlayerAnim::GetAnimStat));
    bus.AddObserver(EventID::Dead, CallbackObserverParam::Bind(this, &PlayerAnim::OnDead));
    bus.AddObserver(EventID::Revive, CallbackObserverParam::Bind(this, &PlayerAnim::OnRevive));
    bus.AddObserver(EventID::EnterTeleport, CallbackObserverVoid::Bind(this, &PlayerAnim::AnimEnterTeleport));
    bus.AddObserver(EventID::ExitTeleport, CallbackObserverVoid::Bind(this, &PlayerAnim::AnimExitTeleport));
}

void PlayerAnim::GetAnimStat() {
    engine::Animator* a = anim.Get();
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    // Leaves RunSpeed as it is, which is the 1.0 declared in BuildController if nothing has set
    // it.
    if (!a || !db) return;
    const std::vector<float>& list = db->playerUpgradeData.speedAnimStat;
    const int level = PlayerSave::PlayerSpeedLevel();
    if (list.empty()) {
        engine::Log::Error("PlayerAnim: the design data has no playerUpgradeData.speedAnimStat; the run plays at 1.");
        return;
    }
    // A negative level becomes a huge index here, but the check below replaces it before the list
    // is read.
    size_t at = static_cast<size_t>(level);
    if (level < 0 || at >= list.size()) {
        // With five entries, level 7 uses entry 4 and level -1 uses entry 0.
        at = level < 0 ? 0 : list.size() - 1;
        engine::Log::Error("PlayerAnim: stored level " + std::to_string(level) +
                           " (player_speed) has no entry in playerUpgradeData.speedAnimStat; using entry " +
                           std::to_string(at) + ".");
    }
    a->SetFloat(RUN_SPEED, list[at]);
}

void PlayerAnim::OnVelocity(float vel) {
    // A speed of 2.5 gives 2.0. The Idle and Run transitions compare this value with 0.1, which is
    // a speed of 0.125.
    if (engine::Animator* a = anim.Get()) a->SetFloat(SPEED, vel / BASE_SPEED_ANIM);
}

void PlayerAnim::SetFloatAnimRun(float x, float y) {
    engine::Animator* a = anim.Get();
    if (!a) return;
    a->SetFloat(INPUT_X, x);
    a->SetFloat(INPUT_Y, y);
}

void PlayerAnim::SetAnimRunAndGun() {
    faceDirect = GetTransform().Forward();
    const PlayerController* c = controller.Get();
    moveDirect = c ? c->StickInput() : glm::vec2(0.0f);
    // Zero when facing world +z, 90 when facing +x.
    angle = glm::degrees(std::atan2(faceDirect.x, faceDirect.z));
    const float a = glm::radians(angle);
    const float cs = std::cos(a), sn = std::sin(a);
    // Turns the stick from world axes into the character's own. Facing +x, a stick of (1, 0)
    // becomes (0, 1), running forward, and (0, 1) becomes (-1, 0), strafing left. Both components
    // are computed from the old moveDirect before it is assigned.
    moveDirect = {moveDirect.x * cs - moveDirect.y * sn, moveDirect.x * sn + moveDirect.y * cs};
    SetFloatAnimRun(moveDirect.x, moveDirect.y);
}

void PlayerAnim::TriggerAnimShoot() {
    if (engine::Animator* a = anim.Get()) a->SetTrigger(SHOOT);
}

void PlayerAnim::ExitTeleportAnim(bool isExit) {
    // Goes against its name: true sends the state machine into Teleport and holds it there, false
    // lets it return to Idle.
    if (engine::Animator* a = anim.Get()) a->SetBool(EXIT_TELEPORT, isExit);
}

void PlayerAnim::AnimEnterTeleport() {
    if (engine::Animator* a = anim.Get()) a->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
}

void PlayerAnim::AnimExitTeleport() {
    if (engine::Animator* a = anim.Get()) a->updateMode = engine::AnimatorUpdateMode::Normal;
    // Without this the Teleport state would have no way back to Idle.
    ExitTeleportAnim(false);
}

void PlayerAnim::OnDead(EventData) {
    if (engine::Animator* a = anim.Get()) a->SetTrigger(DEATH);
}

void PlayerAnim::OnRevive(EventData) {
    if (engine::Animator* a = anim.Get()) a->SetTrigger(REVIVE);
}

std::shared_ptr<engine::AnimatorController> PlayerAnim::BuildController() {
    auto c = std::make_shared<engine::AnimatorController>("Player");
    c->AddFloat("Speed").AddFloat("RunSpeed", 1.0f).AddFloat("InputX").AddFloat("InputY");
    c->AddTrigger("Shoot").AddTrigger("Death").AddTrigger("Revive").AddBool("ExitTeleport");
    // No setter of this class writes these two; their names are handed to the state behaviours
    // below, so the strings must stay the same.
    c->AddFloat("IdleVariant").AddFloat("ShootSpeed", 1.0f);

    // Layers count from 0 in the order they are added. Hit must stay second to match HIT_LAYER.
    engine::AnimatorLayerDesc& base = c->AddLayer("Base");
    // Behaviours are given as factories, so each call makes a new object that its caller owns.
    base.AddState("Idle", 2.0f).SetLoop().AddBehaviour([] {
        auto b = std::make_unique<RandomAnimValue>();
        b->animParameterName = "IdleVariant";
        b->lowerValue = 0.0f;
        b->higherValue = 2.0f;
        return std::unique_ptr<engine::StateMachineBehaviour>(std::move(b));
    });
    base.AddState("Run", 0.8f).SetLoop().SetSpeedParameter("RunSpeed");
    base.AddState("Death", 1.6f).SetTag("Dead").AddBehaviour([] {
        auto b = std::make_unique<ActiveRootMotion>();
        b->isActive = false;
        return std::unique_ptr<engine::StateMachineBehaviour>(std::move(b));
    });
    base.AddState("Revive", 1.0f);
    base.AddState("Teleport", 0.6f).SetLoop().AddBehaviour([] {
        auto b = std::make_unique<ActiveRootMotion>();
        b->resetOnExit = true;
        return std::unique_ptr<engine::StateMachineBehaviour>(std::move(b));
    });
    base.AddTransition("Idle", "Run").Greater("Speed", 0.1f);
    base.AddTransition("Run", "Idle").Less("Speed", 0.1f);
    // Death can be entered from any state, but Revive only from Death, so a revive trigger has no
    // transition to take elsewhere.
    base.AddAnyStateTransition("Death").If("Death");
    base.AddTransition("Death", "Revive").If("Revive");
    base.AddTransition("Revive", "Idle").ExitTime(1.0f);
    base.AddAnyStateTransition("Teleport").If("ExitTeleport");
    base.AddTransition("Teleport", "Idle").IfNot("ExitTeleport");

    // Layer 1: the hit blink, weighted up by PlayerHitEffect for the protection window.
    c->AddLayer("Hit", 0.0f).AddState("Hit", 0.3f).SetLoop();

    engine::AnimatorLayerDesc& upper = c->AddLayer("UpperBody");
    upper.AddState("Aim", 1.0f).SetLoop();
    upper.AddState("Shoot", 0.4f).SetSpeedParameter("ShootSpeed").AddBehaviour([] {
        auto b = std::make_unique<FixedAnimationLength>();
        b->fixedTime = 0.15f;
        b->speedMultiParaName = "ShootSpeed";
        return std::unique_ptr<engine::StateMachineBehaviour>(std::move(b));
    });
    // ToSelf lets a new shot restart the state while the last one is still playing.
    upper.AddAnyStateTransition("Shoot").If("Shoot").ToSelf();
    // With no further shot, the arms go back to Aim once the state has played through.
    upper.AddTransition("Shoot", "Aim").ExitTime(1.0f);
    return c;
}

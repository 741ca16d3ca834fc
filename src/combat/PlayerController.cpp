/*
 * Moves the player by the stick each frame and keeps health, speed and control in step with game
 * events. Awake gathers the sibling components and registers the player; Start reads the stats and
 * then subscribes to the bus. Death, teleports and the bonus popup all go through DisableControl
 * and EnableControl, which switch the current weapon and the joystick together. DoMove shifts the
 * transform, turns it when there is no weapon target, and reports to PlayerAnim. Parts that are
 * absent are skipped.
 */
#include "combat/PlayerController.h"

#include <string>
#include <vector>

#include "combat/Health.h"
#include "combat/PlayerAnim.h"
#include "combat/PlayerSkin.h"
#include "combat/PlayerWeapon.h"
#include "combat/Weapon.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/time/Time.h"
#include "engine/ui/Joystick.h"
#include "foundation/GameEvents.h"

namespace {

// Entry `level` of an upgrade list; a stored level the list does not reach uses the nearest
// entry (logged), so a broken store never stops the game and is never rewritten here.
template <typename T>
T AtLevel(const std::vector<T>& list, int level, const char* what, const char* key, T fallback) {
    // The fallback is used only for an empty list; a level out of range still gets a real entry.
    if (list.empty()) {
        engine::Log::Error(std::string("PlayerController: the design data has no ") + what + "; using " +
                           std::to_string(fallback) + ".");
        return fallback;
    }
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (level >= 0 && static_cast<size_t>(level) < list.size()) return list[static_cast<size_t>(level)];
    // With four entries, level 6 reads entry 3 and level -2 reads entry 0.
    const size_t at = level < 0 ? 0 : list.size() - 1;
    engine::Log::Error(std::string("PlayerController: stored level ") + std::to_string(level) + " (" + key +
                       ") has no entry in " + what + "; using entry " + std::to_string(at) + ".");
    return list[at];
}

}  // namespace

void PlayerController::FindParts() {
    engine::GameObject& o = GetGameObject();
    // Only empty references are filled, so parts assigned beforehand stay.
    if (!weaponController) weaponController = o.GetComponent<PlayerWeapon>();
    if (!skinController) skinController = o.GetComponent<PlayerSkin>();
    if (!animController) animController = o.GetComponent<PlayerAnim>();
    if (!health) health = o.GetComponent<Health>();
    if (!navAgent) navAgent = o.GetComponent<engine::NavAgent>();
}

void PlayerController::Awake() {
    FindParts();
    Tamsk::Utilities::SetSceneObject(Tamsk::Utilities::SceneRole::Player, GetGameObject(), this);
}

void PlayerController::OnDestroy() {
    Tamsk::Utilities::ClearSceneObject(Tamsk::Utilities::SceneRole::Player, GetGameObject());
}

void PlayerController::Start() {
    if (!joystick) joystick = engine::FindObjectOfType<engine::Joystick>(true);
    // Without this first read, moveSpeed would wait for an upgrade or skin event.
    GetBasicStat();
    if (Health* h = health.Get())
        h->onDeath.AddListener(engine::Event<Health&>::Listener::Bind(this, &PlayerController::DeathAction));
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::UpgradeStat, CallbackObserverVoid::Bind(this, &PlayerController::GetBasicStat));
    bus.AddObserver(EventID::ChangeSkin, CallbackObserverVoid::Bind(this, &PlayerController::GetBasicStat));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(this, &PlayerController::OnEndGameStat));
    bus.AddObserver(EventID::Revive, CallbackObserverVoid::Bind(this, &PlayerController::Revive));
    bus.AddObserver(EventID::EnterTeleport, CallbackObserverVoid::Bind(this, &PlayerController::EnterTeleport));
    bus.AddObserver(EventID::ExitTeleport, CallbackObserverVoid::Bind(this, &PlayerController::ExitTeleport));
    bus.AddObserver(EventID::PopUpBonusGold, CallbackObserverVoid::Bind(this, &PlayerController::DisableControl));
    bus.AddObserver(EventID::DismissBonusCurrency, CallbackObserverVoid::Bind(this, &PlayerController::EnableControl));
}

Weapon* PlayerController::CurrentWeapon() const {
    const PlayerWeapon* w = weaponController.Get();
    return w ? w->CurrentWeapon() : nullptr;
}

void PlayerController::GetBasicStat() {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    PlayerSkin* skin = skinController.Get();
    if (!db) {
        engine::Log::Error("PlayerController: no design data is loaded; health and speed stay as they are.");
        return;
    }
    const PlayerUpgradeData& up = db->playerUpgradeData;
    // The health bonus is added, so no skin means 0, and its fraction is dropped: 100 with a bonus
    // of 25.8 gives 125. The speed bonus below multiplies, so no skin means 1.
    const float healthBonus = skin ? skin->GetSkinBonusStat(SkinBonusType::Health, 0.0f) : 0.0f;
    const int32_t hp = AtLevel(up.healthStat, PlayerSave::PlayerHealthLevel(), "playerUpgradeData.healthStat",
                               "player_health", int32_t{1}) +
                       static_cast<int32_t>(healthBonus);
    if (Health* h = health.Get()) h->SetUpgradeHealth(hp);
    const float speedBonus = skin ? skin->GetSkinBonusStat(SkinBonusType::Speed, 1.0f) : 1.0f;
    moveSpeed =
        AtLevel(up.speedStat, PlayerSave::PlayerSpeedLevel(), "playerUpgradeData.speedStat", "player_speed", 0.0f) *
        speedBonus;
}

void PlayerController::RestoreFullHealth() {
    Health* h = health.Get();
    if (!h) return;
    // Compared before the refill, since afterwards the two would be equal; at full health no event
    // is raised.
    if (h->currentHealth < h->maximumHealth) Raise<EventID::RestoreFullHealth>();
    h->RestoreHealth(h->maximumHealth);
}

void PlayerController::EnableControl() {
    if (Weapon* w = CurrentWeapon()) w->SetEnabled(true);
    if (engine::Joystick* j = joystick.Get()) j->SetEnabled(true);
}

void PlayerController::DisableControl() {
    // Laser checks this flag through IsEnabled and puts its beam out.
    if (Weapon* w = CurrentWeapon()) w->SetEnabled(false);
    if (engine::Joystick* j = joystick.Get()) {
        // DoMove keeps reading the stick without asking whether it is enabled, so a held push has
        // to be let go here.
        j->Release();
        j->SetEnabled(false);
    }
}

void PlayerController::DeathAction(Health&) {
    Raise<EventID::Dead>();
    // Marks the death as one that can be undone; Revive later restores health first and control
    // second.
    if (Health* h = health.Get()) h->revivable = true;
    DisableControl();
}

void PlayerController::Revive() {
    if (Health* h = health.Get()) h->Revive(REVIVE_PROTECTION);
    EnableControl();
}

void PlayerController::EnterTeleport() {
    DisableControl();
    // The agent comes back only in ExitTeleport, so each enter event needs its exit.
    if (engine::NavAgent* agent = navAgent.Get()) agent->SetEnabled(false);
}

void PlayerController::ExitTeleport() {
    EnableControl();
    if (engine::NavAgent* agent = navAgent.Get()) agent->SetEnabled(true);
}

glm::vec2 PlayerController::StickInput() const {
    const engine::Joystick* j = joystick.Get();
    // A missing joystick reads as a centred stick.
    return j ? glm::vec2(j->Horizontal(), j->Vertical()) : glm::vec2(0.0f);
}

void PlayerController::Update() { DoMove(); }

void PlayerController::DoMove() {
    const glm::vec2 stick = StickInput();
    // Stick up is world +z and stick right is world +x, whichever way the player faces.
    const glm::vec3 wanted = glm::vec3(0, 0, 1) * stick.y + glm::vec3(1, 0, 0) * stick.x;
    const float length = glm::length(wanted);
    // Only the direction of the push counts: (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8), so
    // a light push moves at full speed. The threshold avoids dividing by zero.
    direction = length > 1e-5f ? wanted / length : glm::vec3(0.0f);
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + direction * moveSpeed * engine::Time::DeltaTime());
    PlayerAnim* anim = animController.Get();
    // The exact comparison works because a resting stick assigns exactly zero above. Returning
    // here also skips isMoving.
    if (direction == glm::vec3(0.0f)) {
        if (anim) anim->OnVelocity(0.0f);
        return;
    }
    const Weapon* w = CurrentWeapon();
    // Without a target the body turns towards its movement, so the blend is plain forward, (0, 1).
    // With one, the rotation is left alone and SetAnimRunAndGun works out the strafe from the
    // facing.
    if (!w || !w->WeaponTarget()) {
        Tamsk::Utilities::LookAtDirection(t, direction, TURN_SPEED, false);
        if (anim) anim->SetFloatAnimRun(0.0f, 1.0f);
    } else if (anim) {
        anim->SetAnimRunAndGun();
    }
    if (anim) anim->OnVelocity(moveSpeed);
    isMoving.Invoke();
}

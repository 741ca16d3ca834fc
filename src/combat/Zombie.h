#pragma once
// A pooled enemy: walks the navigation surface to its barrier, smashes it with timed blows (each
// lands on the attack animation's hit frame), then hunts the player and hurts it in reach. It
// dies through its Health and leaves the field by being deactivated, which frees it for the pool.
// Bus: hears Dead (freezes) and Revive (dies, counted as killed); raises ZombieDead on dying.
// Clock: game time (blow cooldown, walking, animation).
#include <array>
#include <cstdint>

#include "combat/ZombieState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class NavAgent;
class Transform;
}  // namespace engine
class Barrier;
class Health;
class IDealDamage;
class ZombieAnimEvent;
class ZombieData;

class Zombie : public engine::Component {
public:
    using StateAction = void (Zombie::*)();

    // Animator trigger ids.
    static const int Attack;
    static const int Move;
    static const int PlayerDeath;
    static const int PlayerRevive;
    static const int Dead;

    ZombieState zombieState = ZombieState::Smashing;
    engine::Ref<ZombieData> zombieData;  // the design record of this kind
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> anim;
    engine::Ref<ZombieAnimEvent> animEvent;
    engine::Ref<Health> health;
    int32_t MapID = 0;  // environment the statistics were read for
    std::array<StateAction, ZOMBIE_STATE_COUNT> stateActionDict{};
    float atkDoorCoolDown = 1.0f;  // game seconds between two blows at the barrier
    float lastAttack = 0.0f;       // game time of the last blow started
    int32_t damageDealtToDoor = 0;
    int32_t damageDealtToPlayer = 0;

    // The barrier it walks to and smashes; set by the spawner before activation.
    Barrier* ClosestBarrier() const;
    void SetClosestBarrier(Barrier* barrier);
    // The damage dealer on its own object, fetched on creation.
    IDealDamage* DealDamage() const;
    // Reach for the barrier and the player (the record's attackRange).
    float AttackRange() const { return attackRange; }

    // Creation: Init, InitData, InitEvent. Activation: InitState.
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Statistics of the current environment.
    virtual void InitData();
    // Bound to health.onDeath.
    virtual void ChangeStateDie(Health& h);
    void ChangeStateSeeking();
    void ChangeStatePlayerDead();
    void ChangeStatePlayerRevive();

    // Squared 3-D distance from this zombie to the target at most range squared.
    bool IsTargetInRange(const engine::Transform& target, float range) const;
    // damageDealtToDoor to the barrier (two-argument form: no protection window).
    void AttackDoor();
    // damageDealtToPlayer to the player, granting the player's own protection window.
    void AttackPlayer();

protected:
    void Init();
    void InitEvent();
    void InitState();
    void StateSmashing();
    void StateSeeking();
    void StateDie() {}
    void StatePlayerDeath() {}
    // Transitions are ignored while the zombie is off the field.
    bool OnField() const;

private:
    engine::Ref<Barrier> closestBarrier;
    engine::Ref<engine::Component> dealer;
    IDealDamage* dealDamage = nullptr;  // valid while `dealer` is alive
    float attackRange = 0.3f;
};

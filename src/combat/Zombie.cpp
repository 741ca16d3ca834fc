#include "combat/Zombie.h"

#include <string>
#include <vector>

#include "combat/Barrier.h"
#include "combat/Health.h"
#include "combat/IDealDamage.h"
#include "combat/PlayerTarget.h"
#include "combat/ZombieAnimEvent.h"
#include "data/Utilities.h"
#include "data/ZombieData.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/time/Time.h"
#include "foundation/GameEvents.h"
#include "gameplay/GameLayers.h"

const int Zombie::Attack = engine::Animator::StringToHash("Attack");
const int Zombie::Move = engine::Animator::StringToHash("Move");
const int Zombie::PlayerDeath = engine::Animator::StringToHash("PlayerDeath");
const int Zombie::PlayerRevive = engine::Animator::StringToHash("PlayerRevive");
const int Zombie::Dead = engine::Animator::StringToHash("Dead");

namespace {

// Entry `map` of a per-environment list; a short list is a broken record: say which, use its last entry.
template <typename T>
T ForMap(const std::vector<T>& list, int map, const ZombieData& data, const char* field) {
    if (map >= 0 && static_cast<size_t>(map) < list.size()) return list[static_cast<size_t>(map)];
    engine::Log::Error("Zombie: ZombieData \"" + data.zombieName + "\" has no " + field + " for environment " +
                       std::to_string(map) + " (" + std::to_string(list.size()) + " entries)");
    return list.empty() ? T{} : list.back();
}

}  // namespace

Barrier* Zombie::ClosestBarrier() const { return closestBarrier.Get(); }
void Zombie::SetClosestBarrier(Barrier* barrier) { closestBarrier = barrier; }

IDealDamage* Zombie::DealDamage() const { return dealer ? dealDamage : nullptr; }

void Zombie::Awake() {
    Init();
    InitData();
    InitEvent();
}

void Zombie::OnEnable() { InitState(); }

void Zombie::Update() {
    const auto state = static_cast<size_t>(zombieState);
    if (state < stateActionDict.size()) (this->*stateActionDict[state])();
}

void Zombie::Init() {
    engine::GameObject& self = GetGameObject();
    for (size_t i = 0; i < self.ComponentCount() && !dealer; ++i) {
        if (auto* d = dynamic_cast<IDealDamage*>(self.ComponentAt(i))) {
            dealer = self.ComponentAt(i);
            dealDamage = d;
        }
    }
    if (!health) health = self.GetComponent<Health>();
    if (!agent) agent = self.GetComponent<engine::NavAgent>();
    if (!anim) anim = self.GetComponentInChildren<engine::Animator>(true);
    if (!animEvent) animEvent = self.GetComponentInChildren<ZombieAnimEvent>(true);
    stateActionDict[static_cast<size_t>(ZombieState::Smashing)] = &Zombie::StateSmashing;
    stateActionDict[static_cast<size_t>(ZombieState::Seeking)] = &Zombie::StateSeeking;
    stateActionDict[static_cast<size_t>(ZombieState::Die)] = &Zombie::StateDie;
    stateActionDict[static_cast<size_t>(ZombieState::PlayerDeath)] = &Zombie::StatePlayerDeath;
}

void Zombie::InitData() {
    MapID = Tamsk::Utilities::MapId();
    const ZombieData* data = zombieData.Get();
    if (!data) {
        engine::Log::Error("Zombie: \"" + GetGameObject().Path() + "\" has no ZombieData; it keeps its built values");
        return;
    }
    if (Health* h = health.Get()) h->maximumHealth = ForMap(data->health, MapID, *data, "health");
    if (engine::NavAgent* a = agent.Get()) a->SetSpeed(ForMap(data->moveSpeed, MapID, *data, "moveSpeed"));
    damageDealtToDoor = ForMap(data->damageDealtToDoor, MapID, *data, "damageDealtToDoor");
    damageDealtToPlayer = data->damageDealtToPlayer;
    atkDoorCoolDown = ForMap(data->atkDoorCD, MapID, *data, "atkDoorCD");
    attackRange = data->attackRange;
}

void Zombie::InitEvent() {
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::Dead, CallbackObserverVoid::Bind(this, &Zombie::ChangeStatePlayerDead));
    bus.AddObserver(EventID::Revive, CallbackObserverVoid::Bind(this, &Zombie::ChangeStatePlayerRevive));
    if (ZombieAnimEvent* relay = animEvent.Get())
        relay->onDoAttack.AddListener(engine::Delegate<void()>::Bind(this, &Zombie::AttackDoor));
    // Virtual through the bound member pointer: an exploder's own death runs.
    if (Health* h = health.Get())
        h->onDeath.AddListener(engine::Delegate<void(Health&)>::Bind(this, &Zombie::ChangeStateDie));
}

void Zombie::InitState() {
    GetGameObject().SetLayer(GameLayers::ENEMIES);
    zombieState = ZombieState::Smashing;
    if (Barrier* b = closestBarrier.Get()) {
        if (engine::NavAgent* a = agent.Get()) a->SetDestination(b->GetTransform().Position());
    }
}

bool Zombie::OnField() const { return GetGameObject().ActiveInHierarchy(); }

void Zombie::StateSmashing() {
    Barrier* b = closestBarrier.Get();
    const engine::GameObject* standing = b ? b->model.Get() : nullptr;
    // No barrier, or its model gone: the door is open.
    if (!standing || !standing->ActiveInHierarchy()) {
        ChangeStateSeeking();
        return;
    }
    if (!IsTargetInRange(b->GetTransform(), attackRange)) return;
    const float now = engine::Time::GameTime();
    if (now > lastAttack + atkDoorCoolDown) {
        lastAttack = now;
        if (engine::Animator* a = anim.Get()) a->SetTrigger(Attack);
    }
}

void Zombie::StateSeeking() {
    Health* player = PlayerTarget::GetHealth();
    if (!player) return;
    const engine::Transform& target = player->GetTransform();
    if (engine::NavAgent* a = agent.Get()) a->SetDestination(target.Position());
    if (IsTargetInRange(target, attackRange) && player->currentHealth > 0) AttackPlayer();
}

void Zombie::ChangeStateSeeking() {
    if (!OnField()) return;
    zombieState = ZombieState::Seeking;
    if (engine::Animator* a = anim.Get()) a->SetTrigger(Move);
}

void Zombie::ChangeStateDie(Health&) {
    if (!OnField() || zombieState == ZombieState::Die) return;
    zombieState = ZombieState::Die;
    if (engine::Animator* a = anim.Get()) a->SetTrigger(Dead);
    if (engine::NavAgent* a = agent.Get()) a->Stop();
    // Weapons, area damage and flames look on "Enemies" only.
    GetGameObject().SetLayer(GameLayers::DEFAULT);
    Raise<EventID::ZombieDead>(this);
}

void Zombie::ChangeStatePlayerDead() {
    if (!OnField() || zombieState == ZombieState::Die) return;
    zombieState = ZombieState::PlayerDeath;
    if (engine::Animator* a = anim.Get()) a->SetTrigger(PlayerDeath);
    if (engine::NavAgent* a = agent.Get()) a->Stop();
}

void Zombie::ChangeStatePlayerRevive() {
    if (!OnField() || zombieState == ZombieState::Die) return;
    zombieState = ZombieState::Smashing;
    if (engine::Animator* a = anim.Get()) a->SetTrigger(PlayerRevive);
    if (engine::NavAgent* a = agent.Get()) a->Resume();
    // The revival clears the field: every living zombie counts as killed.
    if (Health* h = health.Get()) h->SetDeath();
}

bool Zombie::IsTargetInRange(const engine::Transform& target, float range) const {
    const glm::vec3 d = target.Position() - GetTransform().Position();
    return glm::dot(d, d) <= range * range;
}

void Zombie::AttackDoor() {
    Barrier* b = closestBarrier.Get();
    Health* door = b ? b->health.Get() : nullptr;
    // A blow at the door reaches the door alone, whatever dealer the zombie carries: through an
    // exploder's area dealer it would hurt the zombies crowding the door and never the door.
    if (door && door->currentHealth >= 0) door->SufferDamage(damageDealtToDoor, 0.0f);
}

void Zombie::AttackPlayer() {
    Health* player = PlayerTarget::GetHealth();
    // Tried every frame: the player's window is what spaces the blows. An exploder's area dealer
    // ignores windows (its blast is for the crowd), so through it a touching exploder struck
    // every frame and emptied the player in a third of a second; the player is struck directly.
    if (player && player->currentHealth >= 0) player->SufferDamage(damageDealtToPlayer, player->invincibilityDur);
}

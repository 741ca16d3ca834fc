#pragma once
// A spike plate on the zombies' path, bought once at its stand. A living zombie stepping on
// it makes every enemy around it take the trap's damage and the spikes shoot up: up in
// 0.25 s, held 4.5 s, down in 0.25 s, then 5 s of recharge (the dial fills) during which
// contacts are ignored. Until the spikes are down every contact still strikes without
// restarting them. The damage is the global trap level's, shared by all traps.
// Only bodies on "Enemies" touch the plate: the player walking over it springs nothing.
// Bus: hears UpgradeTrap; raises UpgradeDefense on it (before reading the new damage).
// Clock: game time (the spikes and the dial freeze while paused).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
}
class DealAreaDamage;
class TrapUI;
class TrapUnlockedUI;
struct TrapData;

class Trap : public engine::Component {
public:
    static constexpr float SPIKE_UP_HEIGHT = 0.1f;
    static constexpr float SPIKE_DOWN_HEIGHT = -0.04f;
    static constexpr float SPIKE_MOVE_SECONDS = 0.25f;
    static constexpr float SPIKE_HOLD_SECONDS = 4.5f;

    bool isUnlocked = false;                     // restored from the map record before the trap starts
    int32_t id = 0;                              // position in the map's trap list and in trapSaveDatas
    const TrapData* trapData = nullptr;          // the design table, taken from the database when unset
    engine::Ref<engine::GameObject> model;       // the plate, shown once bought
    engine::Ref<engine::Transform> spike;        // moves up and down
    engine::Ref<engine::Collider> trapCollider;  // enabled once bought
    engine::Ref<TrapUI> trapUI;
    engine::Ref<TrapUnlockedUI> trapUnlockedUI;
    engine::Event<Trap&> updateData;  // bought: the map writes the record
    engine::Ref<DealAreaDamage> dealAreaDamage;
    int32_t damage = 0;
    bool isCharging = false;
    bool isDoingTween = false;

    // The unlock price, upgradeCost[0] of the trap table; 0 without one.
    int32_t UnlockCost() const;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void GetData();
    void UpgradeTrap();
    void UnlockTrap();
    void StrikeSpike();
    void RechargeSpike();

private:
    void Init();
    const TrapData* Data() const;

    engine::Sequence spikeSequence;
};

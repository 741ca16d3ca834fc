/*
 * Holds one plate's purchase state, its damage and its strike cycle. Start fills in missing
 * references, applies isUnlocked to the visuals and the trigger, and reads the damage for the
 * saved level. An enemy contact deals damage and starts the cycle if none is running: StrikeSpike
 * moves the spikes, RechargeSpike then shuts out contacts until the dial is full. isDoingTween
 * covers the whole cycle and isCharging only its recharge; both clear together.
 */
#include "base/Trap.h"

#include <string>

#include "base/TrapUI.h"
#include "base/TrapUnlockedUI.h"
#include "combat/DealAreaDamage.h"
#include "combat/Health.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "foundation/GameEvents.h"
#include "gameplay/GameLayers.h"

const TrapData* Trap::Data() const {
    if (trapData) return trapData;
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    return db ? &db->trapData : nullptr;
}

int32_t Trap::UnlockCost() const {
    const TrapData* d = Data();
    return d && !d->upgradeCost.empty() ? d->upgradeCost.front() : 0;
}

void Trap::Start() {
    if (!trapData) trapData = Data();
    Init();
    GetData();
}

void Trap::Init() {
    Observer::Instance().AddObserver(EventID::UpgradeTrap, CallbackObserverVoid::Bind(this, &Trap::UpgradeTrap));
    if (!dealAreaDamage) dealAreaDamage = GetGameObject().GetComponent<DealAreaDamage>();
    if (TrapUI* ui = trapUI.Get()) ui->Init(isUnlocked);
    if (engine::GameObject* m = model.Get()) m->SetActive(isUnlocked);
    if (engine::Collider* c = trapCollider.Get()) c->SetEnabled(isUnlocked);
}

void Trap::GetData() {
    const TrapData* d = Data();
    const int level = PlayerSave::TrapLevel();
    // Levels count from 0, so a table of three entries serves levels 0 to 2. Outside it the
    // previous damage is kept.
    if (!d || level < 0 || static_cast<size_t>(level) >= d->damageUpgradeStat.size()) {
        engine::Log::Error("Trap " + GetGameObject().Path() + ": trap level " + std::to_string(level) +
                           " has no trapData.damageUpgradeStat entry (" +
                           std::to_string(d ? d->damageUpgradeStat.size() : 0) + "); its damage stays " +
                           std::to_string(damage));
        return;
    }
    damage = d->damageUpgradeStat[static_cast<size_t>(level)];
}

void Trap::UpgradeTrap() {
    // The defence station refreshes on it and so stores the new level: read after it.
    Raise<EventID::UpgradeDefense>();
    GetData();
    // A locked trap takes the new damage too and so is up to date when bought; only the visual
    // feedback is held back.
    if (isUnlocked)
        if (engine::GameObject* m = model.Get()) Tamsk::Utilities::UpgradeFeedback(m->GetTransform(), {});
}

void Trap::UnlockTrap() {
    // A repeated call ends here, so updateData does not fire again for a trap already bought.
    if (isUnlocked) return;
    isUnlocked = true;
    if (engine::GameObject* m = model.Get()) m->SetActive(true);
    if (engine::Collider* c = trapCollider.Get()) c->SetEnabled(true);
    updateData.Invoke(*this);
    if (TrapUI* ui = trapUI.Get()) ui->Init(true);
}

void Trap::OnTriggerEnter(engine::Collider& other) {
    if (!isUnlocked || isCharging) return;
    engine::GameObject& body = other.GetGameObject();
    if (body.Layer() != GameLayers::ENEMIES) return;
    Health* h = body.GetComponent<Health>();
    if (!h) return;
    if (DealAreaDamage* dealer = dealAreaDamage.Get()) dealer->DealDamage(*h, damage);
    // An enemy arriving 2 s into a strike is hurt, but the spikes still start down at 4.75 s,
    // counted from the first contact.
    if (!isDoingTween) StrikeSpike();
}

void Trap::StrikeSpike() {
    isDoingTween = true;
    engine::Transform* s = spike.Get();
    const engine::Ref<Trap> self(this);
    spikeSequence.Kill();
    spikeSequence = engine::NewSequence();
    // Without a spike object, intervals of the same length stand in for the moves, so the recharge
    // still begins after 0.25 + 4.5 + 0.25 = 5 s.
    if (s) spikeSequence.Append(engine::DoLocalMoveY(*s, SPIKE_UP_HEIGHT, SPIKE_MOVE_SECONDS));
    else spikeSequence.AppendInterval(SPIKE_MOVE_SECONDS);
    spikeSequence.AppendInterval(SPIKE_HOLD_SECONDS);
    if (s) spikeSequence.Append(engine::DoLocalMoveY(*s, SPIKE_DOWN_HEIGHT, SPIKE_MOVE_SECONDS));
    else spikeSequence.AppendInterval(SPIKE_MOVE_SECONDS);
    spikeSequence.AppendCallback([self] {
        if (Trap* t = self.Get()) t->RechargeSpike();
    });
    spikeSequence.SetTarget(this);
}

void Trap::RechargeSpike() {
    isCharging = true;
    const engine::Ref<Trap> self(this);
    auto ready = [self] {
        if (Trap* t = self.Get()) {
            t->isCharging = false;
            t->isDoingTween = false;
        }
    };
    // The dial is what measures the recharge time; without one the trap is ready again at once.
    if (TrapUnlockedUI* dial = trapUnlockedUI.Get()) dial->PlayRecharge(ready);
    else ready();
}

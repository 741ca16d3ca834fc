/*
 * Takes the player's gold one coin at a time while the player stands in the trigger, and shows
 * each coin flying to the price display. Entering the trigger starts paying routines that share
 * goldReceived; each pass adds one coin, tells the listeners, then sends a gold piece on its way.
 * Payment and landing are counted apart: goldReceived moves when a coin leaves, landed when it
 * arrives, and the unlock event waits for the landings. Stepping off only clears a flag, which
 * each routine reads at its next pass.
 */
#include "base/Blocker.h"

#include "base/BlockerUI.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "foundation/GameEvents.h"
#include "foundation/ObjectPooler.h"
#include "foundation/ubrix/AdvancedMotion.h"
#include "gameplay/GPBase.h"
#include "gameplay/GameLayers.h"

namespace {

// With no gameplay object at all this answers false, so that case counts as being between levels.
bool InGameplay() {
    const GPBase* gameplay = Tamsk::Utilities::Gameplay();
    return gameplay && gameplay->IsInGameplay;
}

}  // namespace

void Blocker::Start() {
    // Coins restored from the record count as landed: with a price of 10 and 4 already paid, the
    // sixth new coin brings landed to 10.
    landed = goldReceived;
    if (BlockerUI* ui = blockerUI.Get()) ui->Init(goldReceived, goldRequired, GoldRemain());
}

void Blocker::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() != GameLayers::PLAYER) return;
    isPlayerEntered = true;
    payer = &other.GetTransform();
    // Routines of an earlier visit that have not seen the step-off yet end here, so the
    // zone pays at its authored rate however quickly the player comes back.
    for (engine::RoutineHandle& h : routines) {
        engine::StopRoutine(h);
        h = {};
    }
    const int count = goldRequired >= PARALLEL_PRICE ? PARALLEL_ROUTINES : 1;
    for (int i = 0; i < count; ++i) routines[static_cast<size_t>(i)] = engine::StartRoutine(*this, DelayGoldSpawn());
    if (PlayerSave::Gold() != 0) inTriggerZone.Invoke();
}

void Blocker::OnTriggerExit(engine::Collider& other) {
    if (other.GetGameObject().Layer() != GameLayers::PLAYER) return;
    isPlayerEntered = false;
    // The blocker may be destroyed during the delay, so the callback holds a Ref and checks it.
    // The event also comes if the player has stepped back on meanwhile; listeners must look at
    // isPlayerEntered.
    const engine::Ref<Blocker> self(this);
    engine::DelayedCall(
        OUT_DELAY,
        [self] {
            if (Blocker* b = self.Get()) b->outTriggerZone.Invoke();
        },
        true);
}

engine::Routine Blocker::DelayGoldSpawn() {
    for (;;) {
        if (!isPlayerEntered || GoldRemain() <= 0) co_return;
        const int32_t gold = PlayerSave::Gold();
        if (!InGameplay() && gold == 0 && goldReceived >= goldRequired / 2) Raise<EventID::PopUpBonusGold>();
        if (gold <= 0 || GoldRemain() == 0) co_return;
        const int32_t before = goldReceived;
        // No co_await lies between the check of GoldRemain and this step, so parallel routines
        // cannot overpay: at 99 of 100 one takes the last coin and the others find nothing left. A
        // listener refuses the coin by putting goldReceived back.
        goldReceived += 1;
        onGoldUnlockRoomChange.Invoke(*this);
        if (goldReceived == before) co_return;  // the map could not store the coin: paying stops
        SpawnCoin();
        co_await Tamsk::Utilities::GetWfs(COIN_INTERVAL);
    }
}

void Blocker::SpawnCoin() {
    ObjectPooler* pooler = ObjectPooler::IsExist() ? ObjectPooler::Instance() : nullptr;
    engine::GameObject* coin = pooler ? pooler->GetPooledObject(ObjectPoolType::Gold) : nullptr;
    const engine::Transform* from = payer.Get();
    if (!coin || !from) {
        // Nothing to show flying: the coin lands at once, so the room still opens.
        CoinLanded();
        return;
    }
    engine::Transform& t = coin->GetTransform();
    t.SetPosition(from->Position() + glm::vec3(0.0f, COIN_RAISE, 0.0f));
    coin->SetActive(true);
    const glm::vec3 r = engine::Engine::Current().GetRandom().InsideUnitSphere();
    const glm::vec3 hop = t.Position() + glm::vec3(r.x * HOP_SPREAD, 0.0f, r.z * HOP_SPREAD);
    const engine::Ref<Blocker> self(this);
    const engine::Ref<engine::GameObject> piece(coin);
    // Both callbacks hold Refs, since blocker or coin may go during the flight. If the display is
    // gone after the hop, the coin is switched off and still counted, or a paid room would stay
    // shut.
    Ubrix::AdvancedMotion::DoParabolaMotion(t, hop, HOP_HEIGHT, HOP_SECONDS).OnComplete([self, piece] {
        Blocker* b = self.Get();
        engine::GameObject* p = piece.Get();
        const BlockerUI* ui = b ? b->blockerUI.Get() : nullptr;
        const engine::Transform* to = ui ? ui->goldFlyDes.Get() : nullptr;
        if (!p || !to) {
            if (p) p->SetActive(false);
            if (b) b->CoinLanded();
            return;
        }
        engine::DoMove(p->GetTransform(), to->Position(), FLY_SECONDS).OnComplete([self, piece] {
            if (engine::GameObject* home = piece.Get()) home->SetActive(false);
            if (Blocker* into = self.Get()) into->CoinLanded();
        });
    });
}

void Blocker::CoinLanded() {
    BlockerUI* ui = blockerUI.Get();
    const engine::Ref<Blocker> self(this);
    auto counted = [self] {
        if (Blocker* b = self.Get()) b->onUnlockedRoom.Invoke(*b);
    };
    ++landed;
    if (ui) ui->UIUpdate(counted);
    else if (landed == goldRequired) counted();  // no display to count them: the blocker does
}

int Blocker::RunningRoutines() const {
    const auto& scheduler = engine::Engine::Current().GetSubsystem<engine::RoutineScheduler>();
    int n = 0;
    // Handles of finished routines stay in the array until the next entry, so the scheduler is
    // asked about each one.
    for (const engine::RoutineHandle& h : routines) n += scheduler.IsRunning(h) ? 1 : 0;
    return n;
}

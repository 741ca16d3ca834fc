/*
 * Carries level events from the bus to AnalyticsManager. Start subscribes the handlers and takes a
 * first level number; after that StartGameLevel zeroes the clock and takes the number again,
 * Update adds frame time while the gameplay runs, and the win and loss handlers send both values.
 * Coins come by another path, straight from the listener put on each room blocker.
 */
#include "level/GameplayAnalytics.h"

#include "base/Blocker.h"
#include "base/CollectibleCollector.h"
#include "base/MapManager.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/core/Engine.h"
#include "gameplay/GPBase.h"
#include "services/AnalyticsManager.h"

namespace {

constexpr const char* BLOCKER_POSITION = "barrier";
constexpr const char* BLOCKER_ITEM = "unlock_room";
constexpr const char* REBUILD_POSITION = "rebuild";
constexpr const char* REBUILD_ITEM = "all_barrier";

}  // namespace

void GameplayAnalytics::Start() {
    if (!gameplay) gameplay = Tamsk::Utilities::Gameplay();
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::StartGameLevel, CallbackObserverVoid::Bind(this, &GameplayAnalytics::OnStartGameLevel));
    bus.AddObserver(EventID::EndGameLevelData,
                    CallbackObserverVoid::Bind(this, &GameplayAnalytics::OnEndGameLevelData));
    bus.AddObserver(EventID::Dead, CallbackObserverVoid::Bind(this, &GameplayAnalytics::OnDead));
    bus.AddObserver(EventID::RebuildAllBarrier,
                    CallbackObserverVoid::Bind(this, &GameplayAnalytics::OnRebuildAllBarrier));
    // Walks the map's blocker list once, so the list has to be filled before this Start runs.
    // Empty references are skipped, and without a map manager no blocker is listened to.
    if (MapManager* map = Tamsk::Utilities::MapManager())
        for (const engine::Ref<Blocker>& b : map->blocker)
            if (Blocker* blocker = b.Get())
                blocker->onGoldUnlockRoomChange.AddListener(
                    engine::Delegate<void(Blocker&)>::Bind(this, &GameplayAnalytics::OnBlockerCoin));
    // Gives a usable number before the first StartGameLevel: stored level 0 is reported as 1.
    levelPlayed = PlayerSave::CurrentGameLevel() + 1;
}

void GameplayAnalytics::Update() {
    const GPBase* g = gameplay.Get();
    if (g && g->IsInGameplay) timePlayedThisLevel += engine::Engine::Current().GetClock().DeltaTime();
}

// The cast drops the fraction: 59.9 seconds are reported as 59.
int32_t GameplayAnalytics::SecondsPlayed() const { return static_cast<int32_t>(timePlayedThisLevel); }

void GameplayAnalytics::OnStartGameLevel() {
    timePlayedThisLevel = 0.0f;
    levelPlayed = PlayerSave::CurrentGameLevel() + 1;
    AnalyticsManager::LogEventLevelStart(levelPlayed);
}

// The totals are read from CollectibleCollector's static counters now, so they must still hold
// this level's amounts when the event is raised.
void GameplayAnalytics::OnEndGameLevelData() {
    AnalyticsManager::LogEventGoldEarn(CollectibleCollector::CollectedGoldThisLevel, POSITION_ENEMIES);
    AnalyticsManager::LogEventDiamondEarn(CollectibleCollector::CollectedDiamondThisLevel, POSITION_ENEMIES);
    AnalyticsManager::LogEventLevelPassed(levelPlayed, SecondsPlayed());
}

void GameplayAnalytics::OnDead() { AnalyticsManager::LogEventLevelFailed(levelPlayed, SecondsPlayed()); }

// Prices the rebuild by the barrier level stored at this moment. Without a database the spend is
// still logged, with cost 0.
void GameplayAnalytics::OnRebuildAllBarrier() {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    const int32_t cost = db ? db->barrierData.RebuildAllCostAt(PlayerSave::BarrierLevel()) : 0;
    AnalyticsManager::LogEventDiamondSpend(cost, REBUILD_POSITION, REBUILD_ITEM);
}

// The amount is fixed at 1 per call, so 25 calls give 25 events of 1 gold.
void GameplayAnalytics::OnBlockerCoin(Blocker&) { AnalyticsManager::LogEventGoldSpend(1, BLOCKER_POSITION, BLOCKER_ITEM); }

/*
 * Runs a level's wave from first spawn to end signal. StartSpawn fixes the wave's row, total and
 * pace, then starts a DelaySpawn routine per kind, which keeps calling SpawnZombie until its quota
 * is met. Two counters tie the parts together: spawns raise them, ZombieDead events lower the
 * living one, and Update compares them to decide when the wave is over. The player's death and
 * revival arrive over the bus and change what Update accepts as an end.
 */
#include "base/ZombieSpawner.h"

#include <numeric>
#include <string>

#include "base/MapManager.h"
#include "base/ZombieObjectPooler.h"
#include "combat/Barrier.h"
#include "combat/Zombie.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/RoutineScheduler.h"
#include "foundation/GameEvents.h"
#include "gameplay/GPBase.h"

void ZombieSpawner::Start() {
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::Dead, CallbackObserverVoid::Bind(this, &ZombieSpawner::OnPlayerDeath));
    bus.AddObserver(EventID::Revive, CallbackObserverVoid::Bind(this, &ZombieSpawner::OnPlayerRevive));
    bus.AddObserver(EventID::ZombieDead, CallbackObserverParam::Bind(this, &ZombieSpawner::OnZombieDeadEvent));
}

void ZombieSpawner::Update() {
    if (!waveRunning) return;
    const GPBase* gameplay = Tamsk::Utilities::Gameplay();
    if (!gameplay || !gameplay->IsInGameplay) return;
    if (!playerDown && (isPlayerRevived || zombieSpawnedCount == totalZombieInWave) && zombieActiveCount == 0) {
        // Cleared before the event goes out, so a listener that calls StartSpawn from inside it
        // keeps the new wave's flag set.
        waveRunning = false;
        Raise<EventID::EndGameLevel>();
    }
}

const ZombieSpawnAmount* ZombieSpawner::Row() const {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    if (!db || waveNumber < 0 || static_cast<size_t>(waveNumber) >= db->mapData.zombieSpawnAmount.size())
        return nullptr;
    return &db->mapData.zombieSpawnAmount[static_cast<size_t>(waveNumber)];
}

int32_t ZombieSpawner::CountOf(int32_t ID) const {
    const ZombieSpawnAmount* row = Row();
    if (!row || ID < 0 || static_cast<size_t>(ID) >= row->zombieType.size()) return 0;
    return row->zombieType[static_cast<size_t>(ID)];
}

void ZombieSpawner::StartSpawn() {
    // Routines left from an earlier wave would otherwise go on spawning into the counters reset
    // below.
    StopSpawn();
    waveInterval = PlayerSave::CurrentGameLevel() == 1 ? SECOND_LEVEL_INTERVAL : interval;
    // The row must be chosen before the total is taken, because the total is summed from the row
    // waveNumber points at.
    GetWaveNumber();
    TotalZombieTypeInWave();
    zombieSpawnedCount = 0;
    zombieActiveCount = 0;
    isPlayerRevived = false;
    playerDown = false;
    reportedNoBarrier = false;
    waveRunning = true;
    const ZombieSpawnAmount* row = Row();
    // The total is 0 here and so are both counters, so Update ends this empty wave as soon as
    // gameplay is on.
    if (!row) {
        engine::Log::Error("ZombieSpawner: the design data has no wave table; the wave is empty");
        return;
    }
    for (size_t id = 0; id < row->zombieType.size(); ++id)
        routines.push_back(engine::StartRoutine(*this, DelaySpawn(static_cast<int32_t>(id))));
}

void ZombieSpawner::StopSpawn() {
    for (const engine::RoutineHandle& h : routines) engine::StopRoutine(h);
    routines.clear();
}

size_t ZombieSpawner::RunningRoutines() const {
    // Handles of finished routines stay in the list until StopSpawn clears it, so the scheduler is
    // asked about each one.
    const auto& scheduler = engine::Engine::Current().GetSubsystem<engine::RoutineScheduler>();
    size_t n = 0;
    for (const engine::RoutineHandle& h : routines) n += scheduler.IsRunning(h) ? 1 : 0;
    return n;
}

void ZombieSpawner::GetWaveNumber() {
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    const int32_t rows = db ? static_cast<int32_t>(db->mapData.zombieSpawnAmount.size()) : 0;
    int32_t level = PlayerSave::CurrentGameLevel();
    if (level < 0) {
        engine::Log::Error("ZombieSpawner: the stored level " + std::to_string(level) + " is negative; level 0's wave");
        level = 0;
    }
    // With 20 rows, level 7 plays row 7, while level 23 draws from rows 15 to 19. The max keeps
    // the lower bound at 0 when the table has fewer than five rows.
    if (level < rows) waveNumber = level;
    else waveNumber = engine::Engine::Current().GetRandom().Range(std::max(rows - REPLAYED_ROWS, 0), rows);
}

void ZombieSpawner::TotalZombieTypeInWave() {
    const ZombieSpawnAmount* row = Row();
    totalZombieInWave = row ? std::accumulate(row->zombieType.begin(), row->zombieType.end(), 0) : 0;
}

engine::Routine ZombieSpawner::DelaySpawn(int32_t ID) {
    // The index moves on only after a successful spawn, so a skipped attempt costs one interval
    // but no zombie. The first attempt comes before any wait: three zombies at 1.5 seconds appear
    // at about 0, 1.5 and 3.
    for (int32_t i = 0; i < CountOf(ID);) {
        if (SpawnZombie(ID)) ++i;
        co_await Tamsk::Utilities::GetWfs(waveInterval);
    }
}

Zombie* ZombieSpawner::TakeZombie(int32_t ID) {
    ZombieObjectPooler* pool = ZombieObjectPooler::IsExist() ? ZombieObjectPooler::Instance() : nullptr;
    return pool ? pool->GetPooledObject(ID) : nullptr;
}

bool ZombieSpawner::SpawnZombie(int32_t ID) {
    const MapManager* map = Tamsk::Utilities::MapManager();
    const size_t count = map ? map->barrierListSpawnable.size() : 0;
    if (count == 0) {
        if (!reportedNoBarrier)
            engine::Log::Error(
                "ZombieSpawner: no spawnable barrier; the wave waits until a room with barriers is open");
        reportedNoBarrier = true;
        return false;
    }
    const int k = engine::Engine::Current().GetRandom().Range(0, static_cast<int>(count));
    Barrier* barrier = map->barrierListSpawnable[static_cast<size_t>(k)].Get();
    spawnBox = barrier;
    if (!barrier) return false;
    // Taken after the barrier is known, so giving up earlier leaves the pool untouched. Barrier
    // and pose are then set while the zombie is still inactive, and activation finds both in
    // place.
    Zombie* zombie = TakeZombie(ID);
    if (!zombie) return false;
    zombie->SetClosestBarrier(barrier);
    const glm::vec3 at = barrier->GetRandomPositionInsideBox();
    zombie->GetTransform().SetPositionAndRotation(at,
                                                  engine::Transform::LookRotation(-barrier->GetTransform().Forward()));
    zombie->GetGameObject().SetActive(true);
    ++zombieSpawnedCount;
    ++zombieActiveCount;
    return true;
}

Zombie* ZombieSpawner::SpawnZombieAt(int32_t ID, const glm::vec3& position, Barrier* barrier) {
    Zombie* zombie = TakeZombie(ID);
    if (!zombie) return nullptr;
    zombie->SetClosestBarrier(barrier);
    zombie->GetTransform().SetPosition(position);
    zombie->GetGameObject().SetActive(true);
    // Only the living count rises, so the wave cannot end before this zombie dies, yet it does not
    // use up a place in the wave's total.
    ++zombieActiveCount;
    return zombie;
}

void ZombieSpawner::OnZombieDeadEvent(EventData data) { OnZombieDead(Payload<EventID::ZombieDead>(data)); }

void ZombieSpawner::OnZombieDead(Zombie* zombie) {
    lastZombieKilled = zombie;
    // Relies on one ZombieDead event per zombie counted at its spawn; a death without a counted
    // spawn would push the number below zero.
    --zombieActiveCount;
}

void ZombieSpawner::OnPlayerDeath() {
    StopSpawn();
    playerDown = true;
}

void ZombieSpawner::OnPlayerRevive() {
    // The routines stopped at death are not restarted. If 12 of 30 zombies had been spawned by
    // then, the wave ends once the living ones among those 12 are gone.
    isPlayerRevived = true;
    playerDown = false;
}

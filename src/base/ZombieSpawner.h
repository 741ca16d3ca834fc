#pragma once
// The wave of a level: StartSpawn picks the level's row of the wave table (past its end one of
// the last five, drawn anew each level), runs one spawning routine per zombie kind side by
// side, and sends each zombie from the pool to a random point of a random spawnable barrier's
// spawn box. When the whole wave has been spawned (or the player was revived) and none is left
// alive while a level is played, it raises EndGameLevel once.
// A spawn that finds no free zombie (a pool that may not grow) or no spawnable barrier is
// skipped without being counted and tried again after the interval, so the wave still ends.
// Bus: hears Dead (stops spawning), Revive (the wave may end early), ZombieDead (parameter
// form: counts the death); raises EndGameLevel.
// Clock: game time (the pause between two spawns of one kind).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "foundation/Observer.h"

class Barrier;
class Zombie;
struct ZombieSpawnAmount;

class ZombieSpawner : public engine::Component {
public:
    // The interval at level index 1, whatever the map says.
    static constexpr float SECOND_LEVEL_INTERVAL = 0.5f;
    // Past the end of the table a row is drawn among this many last ones.
    static constexpr int32_t REPLAYED_ROWS = 5;

    float interval = 1.5f;  // the map's game seconds between two spawns of one kind
    engine::Ref<Zombie> lastZombieKilled;
    int32_t totalZombieInWave = 0;
    engine::Ref<Barrier> spawnBox;  // the barrier of the latest spawn
    bool isPlayerRevived = false;
    int32_t waveNumber = 0;
    int32_t zombieSpawnedCount = 0;
    int32_t zombieActiveCount = 0;

    void Start() override;
    void Update() override;

    void StartSpawn();
    void StopSpawn();
    void GetWaveNumber();
    void TotalZombieTypeInWave();
    engine::Routine DelaySpawn(int32_t ID);
    // One zombie of kind ID at a random spawnable barrier; false (nothing counted) when there
    // is no free zombie or no barrier to send it to.
    bool SpawnZombie(int32_t ID);
    // A zombie of kind ID at `position`, sent to smash `barrier` (or, without one, straight
    // after the player); counted as alive, not as part of the wave. For the console and tests.
    Zombie* SpawnZombieAt(int32_t ID, const glm::vec3& position, Barrier* barrier);

    void OnZombieDead(Zombie* zombie);
    void OnPlayerDeath();
    void OnPlayerRevive();

    // The pause this wave spawns with: `interval`, or the second level's own.
    float WaveInterval() const { return waveInterval; }
    // True from StartSpawn until its EndGameLevel.
    bool IsWaveRunning() const { return waveRunning; }
    // Spawning routines still running.
    size_t RunningRoutines() const;

private:
    void OnZombieDeadEvent(EventData data);
    const ZombieSpawnAmount* Row() const;
    int32_t CountOf(int32_t ID) const;
    Zombie* TakeZombie(int32_t ID);

    std::vector<engine::RoutineHandle> routines;
    bool waveRunning = false;
    // Set for each wave, so the second level's quick pace ends with it: the scene (and the
    // map's interval) lives on through the levels that follow.
    float waveInterval = 1.5f;
    // From the player's death until a revival: a field emptied by guards, traps or the drone
    // while the player lies dead is no victory (the level is won by the revive or replayed).
    bool playerDown = false;
    bool reportedNoBarrier = false;
};

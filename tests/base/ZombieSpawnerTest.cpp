#include <set>

#include "MapWorld.h"
#include "engine/time/Time.h"

using map_test::MapWorld;

namespace {

// Builds the default map with a player on it for each test; the order in SetUp matters, since the
// player start, spawner and pool all come from the built map.
class ZombieSpawnerTest : public MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        StoreRecord();
        BuildMap();
        AddPlayer(PlayerStartPosition());
        spawner = map->zombieSpawner.Get();
        pool = ZombieObjectPooler::Instance();
    }

    // A wave table of these rows.
    void Waves(std::vector<std::vector<int32_t>> rows) {
        // Replaces the whole table in the loaded design data. A row is one wave, and the position
        // within a row is the zombie kind: {3, 1} means three of kind 0 and one of kind 1.
        db->mapData.zombieSpawnAmount.clear();
        for (auto& r : rows) db->mapData.zombieSpawnAmount.push_back({std::move(r)});
    }

    // Level and interval are set before StartSpawn, which spawns the first zombies within the
    // call.
    void Play(int level, float interval) {
        PlayerSave::SetCurrentGameLevel(level);
        spawner->interval = interval;
        gameplay->OnStartGame();
        spawner->StartSpawn();
    }

    // Counts living zombies only: a dead one stays active until its body is hidden, so its state
    // is checked as well.
    std::vector<Zombie*> OnField() const {
        std::vector<Zombie*> out;
        for (const auto& kind : pool->pooledObjectsList)
            for (const auto& z : kind)
                if (z->GetGameObject().ActiveSelf() && z->zombieState != ZombieState::Die) out.push_back(z.Get());
        return out;
    }

    void KillAll() {
        // OnField returns a separate list, so deaths cannot disturb the loop.
        for (Zombie* z : OnField()) z->health->SetDeath();
    }

    ZombieSpawner* spawner = nullptr;
    ZombieObjectPooler* pool = nullptr;
};

}  // namespace

TEST_F(ZombieSpawnerTest, TheLevelPicksItsRowAndPastTheTableOneOfTheLastFive) {
    // Seven rows, numbered 0 to 6, so the last five are 2 to 6.
    Waves({{1}, {2}, {3}, {4}, {5}, {6}, {7, 1}});
    struct Case {
        int level;
        int row;
    };
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{6, 6}}) {
        PlayerSave::SetCurrentGameLevel(c.level);
        spawner->GetWaveNumber();
        EXPECT_EQ(spawner->waveNumber, c.row) << "level " << c.level;
    }
    std::set<int32_t> drawn;
    // 193 draws, ample for each of the five rows to turn up if the choice among them is random.
    for (int level = 7; level < 200; ++level) {
        PlayerSave::SetCurrentGameLevel(level);
        spawner->GetWaveNumber();
        drawn.insert(spawner->waveNumber);
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{2, 3, 4, 5, 6})) << "past the end, any of the last five and only those";
    spawner->waveNumber = 6;
    spawner->TotalZombieTypeInWave();
    // The total is the sum over the kinds in the row: 7 + 1.
    EXPECT_EQ(spawner->totalZombieInWave, 8);
}

TEST_F(ZombieSpawnerTest, TheSecondLevelSpawnsEveryHalfSecondAndTheNextOnTheMapsInterval) {
    Waves({{0}, {2}, {2}, {0}, {0}});
    // Level 1 is the second level, as the counter starts at 0. The map's interval of 3 s is passed
    // on purpose, to show that it is overridden.
    Play(1, 3.0f);
    EXPECT_EQ(spawner->WaveInterval(), ZombieSpawner::SECOND_LEVEL_INTERVAL) << "whatever the map says";
    // The first zombie of a kind comes at once; the interval applies from the second on.
    EXPECT_EQ(spawner->zombieSpawnedCount, 1);
    StepSeconds(0.55f);
    EXPECT_EQ(spawner->zombieSpawnedCount, 2);

    // The third level plays in the same scene: its wave comes at the map's pace again.
    KillAll();
    ASSERT_TRUE(StepUntil([&] { return !spawner->IsWaveRunning(); }, 3.0f));
    Play(2, 3.0f);
    EXPECT_EQ(spawner->WaveInterval(), 3.0f);
    StepSeconds(2.0f);
    EXPECT_EQ(spawner->zombieSpawnedCount, 1) << "not half a second later";
    // Together with the 2 s before, 3.1 s have passed, just beyond the map's interval.
    StepSeconds(1.1f);
    EXPECT_EQ(spawner->zombieSpawnedCount, 2);
}

TEST_F(ZombieSpawnerTest, EachKindSpawnsOnItsIntervalAndTheWaveEndsAfterTheLastDeath) {
    // Three of kind 0 and one of kind 1: both kinds spawn at 0 s, then kind 0 alone at 2 s and 4
    // s, four in all.
    Waves({{3, 1}, {0}, {0}, {0}, {0}});
    int ended = 0;
    struct Count {
        int* n;
        void On() { ++*n; }
    } count{&ended};
    Observer::Instance().AddObserver(EventID::EndGameLevel, CallbackObserverVoid::Bind(&count, &Count::On));
    const float t0 = engine::Time::GameTime();
    Play(0, 2.0f);
    // Holds the first two spawns, so the later ones land at index 2 and 3.
    std::vector<float> spawnedAt(2, t0);  // both kinds at once
    EXPECT_EQ(spawner->zombieSpawnedCount, 2);
    // Each stands in its barrier's spawn box, facing into the base.
    for (Zombie* z : OnField()) {
        const Barrier* b = z->ClosestBarrier();
        ASSERT_NE(b, nullptr);
        const glm::vec3 d = glm::abs(z->GetTransform().Position() - b->spawnBox->Position());
        EXPECT_LE(d.x, b->halfSize.x);
        EXPECT_LE(d.z, b->halfSize.z);
        EXPECT_GT(glm::dot(z->GetTransform().Forward(), -b->GetTransform().Forward()), 0.999f);
    }
    for (int k = 1; k <= 2; ++k) {
        ASSERT_TRUE(StepUntil([&] { return spawner->zombieSpawnedCount == 2 + k; }, 3.0f));
        spawnedAt.push_back(engine::Time::GameTime());
    }
    // The tolerance is a little over one frame at 60 a second.
    EXPECT_NEAR(spawnedAt[2] - t0, 2.0f, 0.02f);
    EXPECT_NEAR(spawnedAt[3] - t0, 4.0f, 0.02f);
    EXPECT_EQ(spawner->totalZombieInWave, 4);

    std::vector<Zombie*> field = OnField();
    ASSERT_EQ(field.size(), 4u);
    for (size_t i = 0; i < 3; ++i) field[i]->health->SetDeath();
    Step(3);
    EXPECT_EQ(ended, 0) << "one still alive";
    field[3]->health->SetDeath();
    // The last death is noted within the call; the end of the level follows on the next frame.
    EXPECT_EQ(spawner->lastZombieKilled.Get(), field[3]);
    Step();
    EXPECT_EQ(ended, 1) << "the first frame after the fourth death";
    EXPECT_FALSE(gameplay->IsInGameplay);
    Step(10);
    EXPECT_EQ(ended, 1) << "once per level";
}

TEST_F(ZombieSpawnerTest, AnEmptyRowEndsTheLevelOnTheFirstFrame) {
    Waves({{0, 0, 0}, {0}, {0}, {0}, {0}});
    Play(0, 1.0f);
    Step();
    EXPECT_EQ(gameplay->ended, 1);
}

TEST_F(ZombieSpawnerTest, APlayerDeathStopsTheWaveAndARevivalEndsIt) {
    // With one second between spawns the third zombie comes at about 2 s, leaving seven of the ten
    // to come.
    Waves({{10}, {0}, {0}, {0}, {0}});
    Play(0, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return spawner->zombieSpawnedCount == 3; }, 3.0f));
    Raise<EventID::Dead>();
    EXPECT_EQ(spawner->RunningRoutines(), 0u);
    // Longer than the seven missing spawns would need at one a second.
    StepSeconds(10.0f);
    EXPECT_EQ(spawner->zombieSpawnedCount, 3) << "the other seven never come";
    EXPECT_EQ(gameplay->ended, 0);
    Raise<EventID::Revive>();
    // Checked with no frame between: the kills happen while Revive is being raised, and the level
    // ends one frame later.
    EXPECT_EQ(spawner->zombieActiveCount, 0) << "the revival killed the three";
    EXPECT_TRUE(OnField().empty());
    Step();
    EXPECT_EQ(gameplay->ended, 1);
}

TEST_F(ZombieSpawnerTest, APoolThatMayNotGrowSkipsTheSpawnUntilAZombieIsFree) {
    // Two more than the pool holds, so the wave can only finish with zombies used a second time.
    Waves({{MapPrefab::ZOMBIES_PER_KIND + 2}, {0}, {0}, {0}, {0}});
    pool->zombiesToPool[0].shouldExpand = false;
    Play(0, 0.1f);
    StepSeconds(2.0f);
    EXPECT_EQ(spawner->zombieSpawnedCount, MapPrefab::ZOMBIES_PER_KIND) << "skipped, not counted";
    EXPECT_EQ(pool->pooledObjectsList[0].size(), size_t(MapPrefab::ZOMBIES_PER_KIND));
    EXPECT_EQ(pool->GetPooledObject(0), nullptr);
    KillAll();
    // The dead leave the field once their bodies are hidden; the wave then completes.
    ASSERT_TRUE(StepUntil([&] { return spawner->zombieSpawnedCount == MapPrefab::ZOMBIES_PER_KIND + 2; }, 5.0f));
    // The zombies killed above do not end the level, because two of the wave had not spawned yet.
    EXPECT_EQ(gameplay->ended, 0);
    KillAll();
    Step();
    EXPECT_EQ(gameplay->ended, 1);
}

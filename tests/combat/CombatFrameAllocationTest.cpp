#include <gtest/gtest.h>

#include "../bench/combat/ArsenalBenchScene.h"
#include "../bench/combat/CombatBenchScene.h"
#include "AllocationCount.h"
#include "support/GameTestWorld.h"

namespace {

class CombatFrameAllocationTest : public testing_support::GameTestWorld {};

}  // namespace

TEST_F(CombatFrameAllocationTest, SteadyFramesOfAFightDoNotAllocate) {
    engine::Random rng(7);
    combat_bench::Fight fight = combat_bench::BuildFight(rng);
    fight.PrimePools();
    StepSeconds(5.0f);  // warm up: the lists of every system have grown to the fight
    ASSERT_GT(fight.InFlight(), 100u) << "the fight is on";
    const long long before = testing_support::AllocationCount();
    StepSeconds(3.0f);  // shots, scans, hits, disposals and returns to the pools
    EXPECT_EQ(testing_support::AllocationCount() - before, 0);
}

TEST_F(CombatFrameAllocationTest, TheFlameAndTheBeamBurningACrowdDoNotAllocate) {
    arsenal_bench::Burn burn = arsenal_bench::BuildBurn();
    StepSeconds(3.0f);  // aimed, lit, the beam on, the pellet and rocket pools cycling
    ASSERT_EQ(burn.flame->enemyList.size(), static_cast<size_t>(arsenal_bench::CROWD)) << "all in the flame";
    ASSERT_TRUE(burn.laser->laserLine->BeamOn());
    const long long before = testing_support::AllocationCount();
    StepSeconds(2.0f);
    EXPECT_EQ(testing_support::AllocationCount() - before, 0);
}

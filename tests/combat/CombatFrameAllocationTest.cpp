#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../bench/combat/CombatBenchScene.h"
#include "support/GameTestWorld.h"

// Counts every allocation of this test binary, so a test can assert a stretch made none.
namespace {
std::atomic<long long> allocations{0};
}

// The replacements pair malloc with free; GCC cannot see through the inlined new/delete
// pairs under the sanitizer build and warns of a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class CombatFrameAllocationTest : public testing_support::GameTestWorld {};

}  // namespace

TEST_F(CombatFrameAllocationTest, SteadyFramesOfAFightDoNotAllocate) {
    engine::Random rng(7);
    combat_bench::Fight fight = combat_bench::BuildFight(rng);
    fight.PrimePools();
    StepSeconds(5.0f);  // warm up: the lists of every system have grown to the fight
    ASSERT_GT(fight.InFlight(), 100u) << "the fight is on";
    const long long before = allocations.load();
    StepSeconds(3.0f);  // shots, scans, hits, disposals and returns to the pools
    EXPECT_EQ(allocations.load() - before, 0);
}

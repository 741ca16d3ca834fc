#include <atomic>
#include <cstdlib>
#include <new>

#include "HordeWorld.h"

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

using horde_test::HordeWorld;

namespace {

class ZombieFrameTest : public HordeWorld {};

}  // namespace

TEST_F(ZombieFrameTest, SmashingAndHuntingFramesDoNotAllocate) {
    barrier->health->maximumHealth = barrier->health->currentHealth = 1 << 30;
    for (int i = 0; i < 6; ++i)
        Spawn(static_cast<ZombieKind>(i % 3), {-2.5f + static_cast<float>(i), 0, -5.0f - static_cast<float>(i % 2)});
    StepSeconds(6.0f);  // at the barrier, striking, their contacts settled
    long long before = allocations.load();
    StepSeconds(4.0f);
    EXPECT_EQ(allocations.load() - before, 0) << "frames of blows at the barrier";

    barrier->health->SetDeath();
    StepSeconds(1.0f);  // the door rebaked, every zombie hunting
    before = allocations.load();
    for (int i = 0; i < 120; ++i) {
        player->GetTransform().SetPosition({6.0f * std::cos(i * 0.02f), 0, 6.0f + std::sin(i * 0.02f)});
        Step();
    }
    EXPECT_EQ(allocations.load() - before, 0) << "frames of the hunt";
}

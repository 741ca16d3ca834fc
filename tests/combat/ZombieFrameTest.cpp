/*
 * Guards the horde's per-frame code against heap allocation. It steps frames, ignores those in
 * which the barrier or player is hurt, and compares the allocation counter before and after each
 * of the rest. The check runs first with zombies striking the barrier, then with them chasing a
 * moving player.
 */
#include <cmath>
#include <functional>

#include "AllocationCount.h"
#include "HordeWorld.h"

using horde_test::HordeWorld;

namespace {

class ZombieFrameTest : public HordeWorld {};

}  // namespace

TEST_F(ZombieFrameTest, FramesWithoutAHitDoNotAllocate) {
    // A hit's feedback (the bar's and the flash's tweens) may allocate; nothing else may.
    barrier->health->maximumHealth = barrier->health->currentHealth = 1 << 30;
    bool hit = false;
    barrier->health->onSufferDamage.AddListener([&hit](Health&, int32_t) { hit = true; });
    player->onSufferDamage.AddListener([&hit](Health&, int32_t) { hit = true; });
    auto quietFramesThatAllocated = [&](int frames, const std::function<void(int)>& before) {
        int allocating = 0, quiet = 0;
        for (int i = 0; i < frames; ++i) {
            // The caller's change is made before the counter is read, so its own allocations are
            // not charged to the frame.
            if (before) before(i);
            hit = false;
            const long long start = testing_support::AllocationCount();
            Step();
            if (hit) continue;
            ++quiet;
            if (testing_support::AllocationCount() != start) ++allocating;
        }
        // Without enough quiet frames, a result of 0 would prove nothing.
        EXPECT_GT(quiet, frames / 2);
        return allocating;
    };
    for (int i = 0; i < 6; ++i)
        Spawn(static_cast<ZombieKind>(i % 3), {-2.5f + static_cast<float>(i), 0, -5.0f - static_cast<float>(i % 2)});
    StepSeconds(6.0f);  // at the barrier, striking, their contacts settled
    EXPECT_EQ(quietFramesThatAllocated(240, {}), 0) << "frames at the barrier";

    barrier->health->SetDeath();
    StepSeconds(1.0f);  // the door rebaked, every zombie hunting
    EXPECT_EQ(
        quietFramesThatAllocated(120,
                                 [&](int i) {
                                     // Each frame moves the player a little along an ellipse, 2.4
                                     // radians over 120 frames, so the hunt always has a fresh
                                     // goal.
                                     const float a = static_cast<float>(i) * 0.02f;
                                     player->GetTransform().SetPosition({6.0f * std::cos(a), 0, 6.0f + std::sin(a)});
                                 }),
        0)
        << "frames of the hunt";
}

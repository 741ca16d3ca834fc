/*
 * Checks when a weapon fires, whom it picks, and where its damage figure comes from. Auto-aim
 * scans supply a target; an enabled gun then fires whenever its interval has passed, raising
 * onFireEvent for the shot and onFireProjectile for a projectile launched from the pool. The tests
 * listen to these two events to count and time shots. Some call Scan directly to get a target
 * without waiting, while others step frames to observe the timing.
 */
#include <cmath>
#include <vector>

#include "CombatWorld.h"
#include "data/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/store/Prefs.h"
#include "engine/time/Time.h"

using namespace engine;
using combat_test::CombatWorld;

namespace {

class WeaponTest : public CombatWorld {};

}  // namespace

TEST_F(WeaponTest, ShotsAreMoreThanOneOverTheCombinedRateApart) {
    Enemy({0, 0, 5});
    Weapon* gun = Gun({0, 0, 0});
    gun->globalFireRate = 1.15f;
    gun->localFireRate = 2.0f;
    std::vector<float> times;
    int launched = 0;
    gun->onFireEvent.AddListener([&times](Weapon&) { times.push_back(Time::GameTime()); });
    gun->onFireProjectile.AddListener([&launched](Weapon&) { ++launched; });
    StepSeconds(6.0f);
    ASSERT_GE(times.size(), 8u);
    EXPECT_EQ(launched, static_cast<int>(times.size())) << "one projectile per shot";
    // The rates multiply: 1.15 * 2 = 2.3 shots a second, or about 0.435 s between shots. Firing
    // happens only on frames, so a gap may exceed the interval by up to a frame; the half frame
    // extra absorbs rounding.
    const float interval = 1.0f / 2.3f;
    for (size_t i = 1; i < times.size(); ++i) {
        const float gap = times[i] - times[i - 1];
        EXPECT_GT(gap, interval) << i;
        EXPECT_LT(gap, interval + 1.5f / 60.0f) << "the first frame past the interval fires: " << i;
    }
}

TEST_F(WeaponTest, ThePlayersGunPassesOverAnEnemyBehindAWallAGuardsDoesNot) {
    // Both enemies are within range, and distance alone would choose this one. The other is at
    // sqrt(16 + 9) = 5 units.
    Enemy({0, 0, 3});  // 3 units away, behind the wall
    Enemy({4, 0, 3});  // 5 units away, in the open
    Wall({0, 0, 1.5f}, {1.0f, 1.0f, 0.2f});
    const struct {
        bool ignoreObstacles;
        glm::vec3 expected;
    } cases[] = {{false, {4, 0, 3}}, {true, {0, 0, 3}}};
    for (const auto& c : cases) {
        Weapon* gun = Gun({0, 0, 0}, c.ignoreObstacles);
        gun->weaponAutoAim->Scan();
        const Transform* target = gun->WeaponTarget();
        ASSERT_NE(target, nullptr) << c.ignoreObstacles;
        EXPECT_EQ(target->Position(), c.expected) << "ignoring obstacles: " << c.ignoreObstacles;
    }
    // Both hidden: no target at all.
    Wall({2, 0, 1.5f}, {1.0f, 1.0f, 0.2f});
    // A new gun is used so that no target from an earlier scan can linger.
    Weapon* gun = Gun({0, 0, 0});
    gun->weaponAutoAim->Scan();
    EXPECT_EQ(gun->WeaponTarget(), nullptr);
}

TEST_F(WeaponTest, ADeadTargetIsKeptUntilTheNextScanAndItsLastPlaceIsShotAt) {
    GameObject* first = Enemy({0, 0, 4});
    GameObject* second = Enemy({6, 0, 0});
    Weapon* gun = Gun({0, 0, 0});
    gun->weaponAutoAim->durationBetweenScans = 1.0f;
    // The fast rate ensures that several shots fall between the death and the next scan.
    gun->localFireRate = 10.0f;
    StepSeconds(1.1f);  // the first scan comes once a second has passed
    ASSERT_EQ(gun->WeaponTarget(), &first->GetTransform()) << "the nearer one";

    first->SetActive(false);  // it died and went back to its pool
    // Waiting is measured from the actual scan, and 0.95 s stays just short of the next one. The
    // later 0.2 s carries the clock past it.
    const float lastScan = gun->weaponAutoAim->lastScanTimestamp;
    std::vector<glm::vec3> aimedAt;
    gun->onFireProjectile.AddListener([&aimedAt](Weapon& w) { aimedAt.push_back(w.projectile->destination); });
    while (Time::GameTime() < lastScan + 0.95f) Step();
    EXPECT_EQ(gun->WeaponTarget(), &first->GetTransform()) << "held between scans";
    ASSERT_FALSE(aimedAt.empty());
    EXPECT_EQ(aimedAt.back(), glm::vec3(0, Weapon::AIM_HEIGHT, 4)) << "its last position, 0.3 up";
    StepSeconds(0.2f);
    EXPECT_EQ(gun->WeaponTarget(), &second->GetTransform()) << "the next scan finds the other one";
}

TEST_F(WeaponTest, WithNoEnemyInRangeNothingFiresAndTheOwnerIsNotTurned) {
    Enemy({0, 0, 9});  // range is 8
    GameObject* owner = GameObject::Create("guard");
    owner->GetTransform().SetRotation(Transform::Euler({0, 30, 0}));
    Weapon* gun = Gun({0, 0, 0});
    // Gun has already initialised the weapon; clearing the flag lets Init run again with the
    // separate owner, whose rotation the test can watch.
    gun->isInit = false;
    gun->Init(owner->GetTransform(), false);
    int shots = 0;
    gun->onFireEvent.AddListener([&shots](Weapon&) { ++shots; });
    StepSeconds(3.0f);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(gun->WeaponTarget(), nullptr);
    EXPECT_NEAR(owner->GetTransform().EulerAngles().y, 30.0f, 1e-3f);

    Enemy({4, 0, 0});  // walks into range, to the owner's right
    StepSeconds(1.5f);
    EXPECT_GT(shots, 0);
    // The enemy lies straight along +x from the gun, which is a yaw of 90 degrees, starting from
    // 30.
    EXPECT_NEAR(owner->GetTransform().EulerAngles().y, 90.0f, 1.0f) << "turned toward it, height ignored";
}

TEST_F(WeaponTest, AShotWithNoFreeProjectileIsSkipped) {
    Enemy({0, 0, 6});
    Weapon* gun = Gun({0, 0, 0});
    // The full count is checked first, because the later expectations equate shots launched with
    // the size of the pool.
    ASSERT_EQ(gun->projectilePool.size(), static_cast<size_t>(Weapon::PRE_COUNT));
    ASSERT_EQ(gun->FreeProjectileCount(), Weapon::PRE_COUNT);
    gun->localFireRate = 50.0f;  // faster than the pool comes back: nobody steps the shots
    int launched = 0;
    gun->onFireProjectile.AddListener([&launched](Weapon&) { ++launched; });
    StepSeconds(2.5f);
    EXPECT_EQ(launched, Weapon::PRE_COUNT) << "the pool does not grow";
    EXPECT_EQ(gun->FreeProjectileCount(), 0);
    const float before = gun->LastFired;
    StepSeconds(0.1f);
    // LastFired moves on even though nothing leaves the gun, so an empty pool costs that shot's
    // interval rather than making the gun retry each frame.
    EXPECT_GT(gun->LastFired, before) << "the skipped shot still takes its turn";
    EXPECT_EQ(launched, Weapon::PRE_COUNT);
}

TEST_F(WeaponTest, StoredLevelPicksTheStatsAndABrokenOneFallsBackWithoutRewritingTheStore) {
    Weapon* gun = Gun({0, 0, 0});
    PlayerSave::SetWeaponLevel(0, 1);
    gun->GetWeaponStat();
    EXPECT_EQ(gun->weaponLevel, 1);
    EXPECT_EQ(gun->localDamage, 20);
    EXPECT_FLOAT_EQ(gun->localFireRate, 4.0f);
    gun->globalDamage = 1.19f;
    // The level's 20 times 1.19 is 23.8; truncation gives 23 where rounding would give 24.
    EXPECT_EQ(gun->HitDamage(), 23) << "23.8 truncated toward zero";

    PlayerSave::SetWeaponLevel(0, 7);
    // The capture must exist before the stats are read, since it has to see the error that reading
    // raises.
    Log::Capture log;
    gun->GetWeaponStat();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "weapon_level_0"));
    EXPECT_EQ(gun->localDamage, 20) << "the last level the data has";
    EXPECT_EQ(PlayerSave::GetWeaponLevel(0), 7) << "the store is left as it was";
}

TEST_F(WeaponTest, ATemplateWithoutAProjectileBuildsNoPool) {
    Log::Capture log;
    // The builder adds nothing to the object, so the weapon finds no Projectile in the template
    // and logs an error instead of filling the pool.
    Weapon* gun = Gun({0, 0, 0}, false, Prefab{"Empty", [](GameObject&) {}});
    EXPECT_TRUE(gun->projectilePool.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "builds no Projectile"));
    Enemy({0, 0, 3});
    int shots = 0;
    gun->onFireEvent.AddListener([&shots](Weapon&) { ++shots; });
    StepSeconds(2.0f);
    // An enemy is in range, so the empty pool is the one reason for silence. Not even onFireEvent
    // is raised.
    EXPECT_EQ(shots, 0);
}

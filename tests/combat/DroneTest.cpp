// The drone as its prefab builds it: the exponential follow of its point, its gun through
// walls at the first stats entry whatever the upgrades, the silence between the player's death
// and the revival, and turning with the walking player only while it has no target.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "AllocationCount.h"
#include "CombatWorld.h"
#include "combat/DroneController.h"
#include "combat/DronePrefab.h"
#include "combat/DroneWeapon.h"
#include "combat/GameSounds.h"
#include "combat/PlayerController.h"
#include "data/PlayerSave.h"
#include "engine/audio/AudioSystem.h"
#include "engine/time/Time.h"
#include "foundation/GameEvents.h"

using combat_test::CombatWorld;

namespace {

class DroneTest : public CombatWorld {
protected:
    // A player stand-in at `at` (its own step switched off: the test sets its direction) and
    // the drone rig following it, the drone switched on.
    DroneController* MakeDrone(glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
        engine::GameObject* p = engine::GameObject::Create("player");
        p->GetTransform().SetPosition(at);
        player = p->AddComponent<PlayerController>();
        player->SetEnabled(false);
        engine::GameObject* rig = engine::Instantiate(DronePrefab::Make(&p->GetTransform()));
        // The true argument makes the search include inactive objects, which is needed because the
        // drone is switched on only two lines further down, after its player is set.
        DroneController* d = rig->GetComponentInChildren<DroneController>(true);
        d->player = player;
        d->GetGameObject().SetActive(true);
        return d;
    }
    // Fetches the gun through the drone's weapon holder. It can be null, so a test that depends on
    // it asserts that first.
    static Weapon* GunOf(const DroneController& d) { return d.droneWeapon->weapon.Get(); }

    PlayerController* player = nullptr;
};

TEST_F(DroneTest, EachFrameClosesMoveSpeedTimesTheFrameTimeOfTheGapAndALongFrameLandsOnThePoint) {
    struct Case {
        float moveSpeed, frame, closed;
    };
    // The share closed is speed times frame time, capped at 1: 5 * 0.02 = 0.1 and 5 * 0.2 = 1,
    // while 5 * 0.5 = 2.5 must still land on the point and not overshoot it. Speed 0 leaves the
    // drone where it is.
    const Case cases[] = {{5.0f, 0.02f, 0.1f}, {5.0f, 0.1f, 0.5f}, {5.0f, 0.2f, 1.0f}, {5.0f, 0.5f, 1.0f}, {0.0f, 0.02f, 0.0f}};
    for (const Case& c : cases) {
        DroneController* d = MakeDrone();
        d->moveSpeed = c.moveSpeed;
        const glm::vec3 point = d->droneTarget->Position();
        EXPECT_NEAR(glm::distance(point, DronePrefab::FOLLOW_OFFSET), 0.0f, 1e-5f) << "the point keeps to the player";
        // A known gap on two axes. With a share of 0.1 the drone should end at an offset of (9,
        // -1.8, 0) from the point.
        const glm::vec3 from = point + glm::vec3(10.0f, -2.0f, 0.0f);
        d->GetTransform().SetPosition(from);
        E().Step(c.frame);
        const glm::vec3 expected = from + (point - from) * c.closed;
        EXPECT_NEAR(glm::distance(d->GetTransform().Position(), expected), 0.0f, 1e-4f)
            << "speed " << c.moveSpeed << " frame " << c.frame;
        // Each case builds its own player and rig, so both go before the next one. The drone is a
        // child of the rig, hence the destroy on its parent.
        engine::Destroy(&player->GetGameObject());
        engine::Destroy(&d->GetTransform().GetParent()->GetGameObject());
        E().StepFixed();
    }
}

TEST_F(DroneTest, ThePointFollowsThePlayerWithoutTurningAndTheDroneCatchesUp) {
    DroneController* d = MakeDrone();
    player->GetTransform().SetPosition({4.0f, 0.0f, -3.0f});
    // A quarter turn would swing the offset around the player if the point inherited the rotation.
    // The expected position below adds the offset unrotated.
    player->GetTransform().SetRotation(engine::Transform::Euler({0.0f, 90.0f, 0.0f}));
    StepSeconds(3.0f);
    const glm::vec3 point = glm::vec3(4.0f, 0.0f, -3.0f) + DronePrefab::FOLLOW_OFFSET;
    EXPECT_NEAR(glm::distance(d->droneTarget->Position(), point), 0.0f, 1e-4f);
    EXPECT_LT(glm::distance(d->GetTransform().Position(), point), 0.01f);
}

TEST_F(DroneTest, ItsGunTakesTheNearerEnemyThroughAWallAtTheFirstStatsEntryWhateverTheUpgrades) {
    PlayerSave::SetWeaponGlobalDamageLevel(4);
    PlayerSave::SetWeaponGlobalFireRateLevel(4);
    // The second stats entry is 20 damage at 4 shots a second, so a gun that followed the saved
    // level would fail the checks for 10 and 2 below.
    PlayerSave::SetWeaponLevel(DronePrefab::WEAPON_ID, 1);
    DroneController* d = MakeDrone();
    // Drops the height, giving the ground spot under the drone. The enemies stand 3 and 5 units
    // from it, both within the 8 unit range, and the wall stands halfway to the nearer one.
    const glm::vec3 over = d->GetTransform().Position() * glm::vec3(1, 0, 1);
    engine::GameObject* hidden = Enemy(over + glm::vec3(3.0f, 0.0f, 0.0f));
    Wall(over + glm::vec3(1.5f, 0.0f, 0.0f), {0.2f, 2.0f, 4.0f});
    Enemy(over + glm::vec3(0.0f, 0.0f, -5.0f));
    StepSeconds(1.0f);

    Weapon* gun = GunOf(*d);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(d->droneWeapon->WeaponTarget(), &hidden->GetTransform()) << "obstacles are ignored";
    EXPECT_EQ(d->droneWeapon->Data(), &gun->weaponLocalData);
    EXPECT_EQ(gun->localDamage, 10);
    EXPECT_FLOAT_EQ(gun->localFireRate, 2.0f);
    EXPECT_FLOAT_EQ(gun->globalDamage, 1.0f);
    EXPECT_FLOAT_EQ(gun->globalFireRate, 1.0f);
    EXPECT_EQ(gun->projectilePool.size(), static_cast<size_t>(Weapon::PRE_COUNT));
    EXPECT_LT(gun->FreeProjectileCount(), Weapon::PRE_COUNT) << "it fires";
    EXPECT_GT(gun->LastFired, 0.0f);
}

TEST_F(DroneTest, ThePlayersDeathDisarmsItWhileItKeepsAimingAndTheReviveArmsIt) {
    DroneController* d = MakeDrone();
    // So many hit points that hits of 10 cannot kill it during the test; a missing shot or target
    // can then only come from the drone itself.
    Enemy(d->GetTransform().Position() * glm::vec3(1, 0, 1) + glm::vec3(2.0f, 0.0f, 0.0f), 1 << 30);
    StepSeconds(1.0f);
    Weapon* gun = GunOf(*d);
    ASSERT_GT(gun->LastFired, 0.0f);

    Raise<EventID::Dead>();
    // Taken right after the event, so a last shot fired at this very moment still passes, but one
    // fired during the two seconds that follow does not.
    const float deadAt = engine::Time::GameTime();
    StepSeconds(2.0f);
    EXPECT_FALSE(gun->IsEnabled());
    EXPECT_LE(gun->LastFired, deadAt) << "silent";
    EXPECT_NE(d->droneWeapon->WeaponTarget(), nullptr) << "still scanning";

    Raise<EventID::Revive>();
    const float revivedAt = engine::Time::GameTime();
    StepSeconds(1.0f);
    EXPECT_GT(gun->LastFired, revivedAt);
}

TEST_F(DroneTest, ItTurnsWithTheWalkingPlayerOnlyWhileItsGunHasNoTarget) {
    DroneController* d = MakeDrone();
    const glm::vec3 east{1.0f, 0.0f, 0.0f};
    const auto facing = [&] { return d->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); };

    StepSeconds(1.0f);
    EXPECT_NEAR(glm::dot(facing(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f) << "a standing player turns nothing";

    // The player's own step is disabled, so this direction stays east until the test ends,
    // including while the drone has a target.
    player->direction = east;
    E().Step(0.1f);
    // The clamp guards acos: rounding can push the dot of two unit vectors just past 1, which
    // would give NaN. The full turn from north to east is 1.571 radians, so a fifth of it is about
    // 0.314, inside the bounds below.
    const float firstStep = std::acos(std::clamp(glm::dot(facing(), glm::vec3(0, 0, 1)), -1.0f, 1.0f));
    EXPECT_GT(firstStep, 0.05f);
    EXPECT_LT(firstStep, 0.5f) << "a fifth of the way in a tenth of a second, not at once";
    StepSeconds(4.0f);
    EXPECT_GT(glm::dot(facing(), east), 0.99f);

    // A target behind it: the gun turns it there, and the walking player no longer does.
    Enemy(d->GetTransform().Position() * glm::vec3(1, 0, 1) + glm::vec3(0.0f, 0.0f, -4.0f), 1 << 30);
    StepSeconds(2.0f);
    ASSERT_NE(d->droneWeapon->WeaponTarget(), nullptr);
    // Facing south proves the gun has taken over. Had the drone still turned with the player, it
    // would face east and this dot would be near 0.
    EXPECT_GT(glm::dot(facing(), glm::vec3(0, 0, -1)), 0.99f);
}

TEST_F(DroneTest, SteadyFramesOfTheDroneFollowingAndShootingDoNotAllocate) {
    // The game's sounds, so that each shot's report plays rather than warns.
    GameSounds::BuildInto(E().GetSubsystem<engine::AudioSystem>().Clips());
    DroneController* d = MakeDrone();
    Enemy(d->GetTransform().Position() * glm::vec3(1, 0, 1) + glm::vec3(3.0f, 0.0f, 0.0f), 1 << 30);
    // The gun already exists once the drone is switched on, so the stepper listens before the
    // first shot. Without it nobody would move the shots or dispose of them.
    Stepper()->Listen(*GunOf(*d));
    player->direction = {0.0f, 0.0f, 1.0f};
    StepSeconds(3.0f);  // warm up: the pool is out, the lists have grown
    const long long before = testing_support::AllocationCount();
    // The player moves 0.02 a frame, from x 0 to 2.38, so the drone has a gap to close throughout
    // the measured stretch while the enemy stays within range.
    for (int i = 0; i < 120; ++i) {
        player->GetTransform().SetPosition({0.02f * static_cast<float>(i), 0.0f, 0.0f});
        Step();
    }
    EXPECT_EQ(testing_support::AllocationCount() - before, 0);
    // Guards against a hollow pass: zero allocations would mean little if no shot had flown and
    // arrived. The count includes the warm-up.
    EXPECT_GT(Stepper()->disposed, 0) << "its shots arrived";
}

}  // namespace

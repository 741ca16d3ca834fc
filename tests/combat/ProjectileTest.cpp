/*
 * Exercises a projectile's life from launch to its return to the pool, and the two curved paths a
 * shot can take. The fixture builds a gun that neither aims nor fires by itself, registers it with
 * the world's stepper, and launches shots by hand. After that the stepped frames move the shot,
 * deal its damage, mark it disposing and later deactivate it. The trajectory tests skip the gun
 * and call DoMove with a chosen progress, so positions are compared with exact formulas. Only the
 * last test lets a gun scan and fire unaided.
 */
#include <cmath>

#include "CombatWorld.h"
#include "combat/TrajectoryArc.h"
#include "combat/TrajectoryParabola.h"
#include "engine/time/Time.h"

using namespace engine;
using combat_test::CombatWorld;

namespace {

class ProjectileTest : public CombatWorld {
protected:
    // A gun with its pool, aimed at nothing: shots are launched by hand.
    Weapon* IdleGun(Prefab shot = ShotPrefab()) {
        // Gun and auto-aim are both switched off so that no scan or timed shot can take a
        // projectile from the pool between the test's own launches. Listen still hooks the gun to
        // the stepper, which is what makes launched shots fly.
        Weapon* gun = Gun({0, 0, 0}, false, std::move(shot));
        gun->SetEnabled(false);
        gun->weaponAutoAim->SetEnabled(false);
        Stepper()->Listen(*gun);
        return gun;
    }
    // What Shoot does, toward `to` (the weapon's own test is in WeaponTest).
    Projectile* Launch(Weapon& gun, glm::vec3 to) {
        // Tests that need special settings call FreeProjectile first, change the result, and then
        // call Launch. This works because the pool hands out the same projectile until one is
        // taken into use. Activation and destination must come before the event, since listeners
        // find the shot through gun.projectile.
        Projectile* p = gun.FreeProjectile();
        gun.projectile = p;
        p->GetGameObject().SetActive(true);
        p->destination = to;
        gun.onFireProjectile.Invoke(gun);
        return p;
    }
};

}  // namespace

TEST_F(ProjectileTest, ProgressGrowsWithSpeedOverDistance) {
    Weapon* gun = IdleGun();
    Projectile* p = Launch(*gun, {0, 0, 5});
    // The distance flown is 10 * 0.1 = 1 unit, a fifth of the 5 units to cover, hence progress 0.2
    // and z = 1.
    E().Step(0.1f);
    EXPECT_NEAR(p->progress, 0.2f, 1e-5f) << "10 units a second over 5 units for 0.1 s";
    EXPECT_NEAR(p->GetTransform().Position().z, 1.0f, 1e-4f);
    EXPECT_EQ(p->GetTransform().GetParent(), nullptr) << "flies in the world, no longer with the gun";

    // Start and destination coincide, so there is no length to divide the speed by; one step must
    // still finish the shot.
    Projectile* still = Launch(*gun, {0, 0, 0});
    Step();
    EXPECT_TRUE(still->disposing) << "no distance to cover: arrived at once";
}

TEST_F(ProjectileTest, AFixedFlyTimeShotIsDisposedAfterTheStepThatReachesOneWhateverTheDistance) {
    for (float distance : {1.0f, 7.0f}) {
        Weapon* gun = IdleGun();
        Projectile* p = gun->FreeProjectile();
        p->fixedFlyTime = true;
        // Half a second at 60 frames a second is 30 frames, for 1 unit as for 7. Speed plays no
        // part once fixedFlyTime is set.
        p->flyTime = 0.5f;
        Launch(*gun, {distance, 0, 0});
        int frames = 0;
        // The frame cap turns a shot that never arrives into a failed expectation instead of an
        // endless loop.
        while (!p->disposing && frames < 100) {
            Step();
            ++frames;
        }
        EXPECT_EQ(frames, 30) << distance;
        EXPECT_GE(p->progress, 1.0f);
    }
}

TEST_F(ProjectileTest, ALinearShotKeepsToTheDestinationFixedAtLaunchAndHitsOnce) {
    GameObject* zombie = Enemy({0, 0, 3}, 100);
    Weapon* gun = IdleGun();
    // The two factors give 10 * 1.55 = 15.5, which lands as 15 whole points: 100 falls to 85 here
    // and to 70 after the second hit.
    gun->localDamage = 10;
    gun->globalDamage = 1.55f;
    Projectile* p = Launch(*gun, {0, Weapon::AIM_HEIGHT, 3});
    zombie->GetTransform().SetPosition({2, 0, 3});  // it stepped aside
    StepSeconds(0.4f);
    EXPECT_EQ(zombie->GetComponent<Health>()->currentHealth, 100) << "missed";
    EXPECT_NEAR(p->GetTransform().Position().z, 3.0f, 1e-4f);
    EXPECT_EQ(Stepper()->disposed, 1) << "reached its destination: disposed";
    zombie->GetTransform().SetPosition({0, 0, 3});  // walks onto the spent shot
    StepSeconds(0.2f);
    EXPECT_EQ(zombie->GetComponent<Health>()->currentHealth, 100) << "a spent shot hurts nobody";

    StepSeconds(0.5f);  // back in the pool
    Launch(*gun, {0, Weapon::AIM_HEIGHT, 3});
    StepSeconds(0.5f);
    EXPECT_EQ(zombie->GetComponent<Health>()->currentHealth, 85) << "15.5 truncated, once";

    // So fast it first touches the target in the frame it arrives: that frame still hits.
    StepSeconds(0.6f);
    // At 1000 units a second one frame covers about 16.7 units, far more than the 3 to the target,
    // so the shot is never seen in between.
    gun->FreeProjectile()->speed = 1000.0f;
    Launch(*gun, {0, Weapon::AIM_HEIGHT, 3});
    Step(2);
    EXPECT_EQ(zombie->GetComponent<Health>()->currentHealth, 70);
}

TEST_F(ProjectileTest, APiercingShotHitsEveryoneItPassesAndIsDisposedOnlyAtItsDestination) {
    GameObject* a = Enemy({0, 0, 2}, 100);
    GameObject* b = Enemy({0, 0, 4}, 100);
    // A collider that shots can meet but that has nothing to damage. The piercing shot must pass
    // it without stopping and without marking its damage as dealt.
    GameObject* post = Wall({0, 0, 3}, glm::vec3(0.2f));
    post->SetLayer(GameLayers::ENEMIES);  // in the way, without a Health
    Weapon* gun = IdleGun();
    Projectile* p = gun->FreeProjectile();
    p->dealDamageMultipleTimes = true;
    Launch(*gun, {0, 0, 6});
    int frames = 0;
    while (!p->disposing && frames < 100) {
        Step();
        ++frames;
        EXPECT_FALSE(p->alreadyDealtDamage);
    }
    // A loss of exactly 10 shows that each enemy is hit once, although the shot goes on flying
    // after the hit.
    EXPECT_EQ(a->GetComponent<Health>()->currentHealth, 90);
    EXPECT_EQ(b->GetComponent<Health>()->currentHealth, 90);
    EXPECT_NEAR(p->progress, 1.0f, 1e-6f) << "disposed at its destination";
}

TEST_F(ProjectileTest, ADisposedShotIsFreeAgainAfterItsRealTimeDelayEvenInSlowMotion) {
    Enemy({0, 0, 2});
    Weapon* gun = IdleGun();
    Projectile* p = Launch(*gun, {0, 0, 2});
    Time::SetTimeScale(0.2f);
    int frames = 0;
    while (!p->disposing && frames < 200) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(p->disposing);
    EXPECT_TRUE(p->alreadyDealtDamage);
    EXPECT_EQ(gun->FreeProjectile() == p, false) << "a disposing shot is not free";
    // The two waits, 0.45 and then 0.55 s in total, bracket the half-second delay. Were it counted
    // in game time at scale 0.2, it would last 2.5 real seconds and the shot would still be
    // active.
    StepSeconds(0.45f);
    EXPECT_TRUE(p->GetGameObject().ActiveSelf());
    StepSeconds(0.1f);
    EXPECT_FALSE(p->GetGameObject().ActiveSelf()) << "0.5 real seconds, whatever the game clock";
    EXPECT_FALSE(p->disposing);
}

TEST_F(ProjectileTest, AParabolaIsRaisedOnlyForShotsAtLeastThreeUnitsLong) {
    GameObject* o = GameObject::Create("lob");
    auto* path = o->AddComponent<TrajectoryParabola>();
    const struct {
        float length;
        float peak;
    } cases[] = {{2.9f, 0.0f}, {3.0f, 2.0f}, {8.0f, 2.0f}};
    for (const auto& c : cases) {
        // With both ends at height 0, the height at half progress is the peak itself. The rows 2.9
        // and 3.0 pin the threshold, with 3.0 already on the raised side.
        path->DoMove({0, 0, 0}, {c.length, 0, 0}, 0.5f);
        EXPECT_FLOAT_EQ(path->peak, c.peak) << c.length;
        EXPECT_NEAR(o->GetTransform().Position().y, c.peak, 1e-5f) << "at the peak halfway: " << c.length;
        EXPECT_NEAR(o->GetTransform().Position().x, c.length * 0.5f, 1e-5f);
    }
    // Ends at different heights: the peak is over the higher one; a quarter of the way up the
    // sine ease-out has covered sin(pi/4) of the rise.
    path->DoMove({0, 1, 0}, {4, 0, 0}, 0.25f);
    // The higher end is at 1 and the raise is 2, so the peak is 3. At a quarter of the way y is 1
    // + 2 * 0.7071, about 2.41.
    EXPECT_FLOAT_EQ(path->peak, 3.0f);
    EXPECT_NEAR(o->GetTransform().Position().y, 1.0f + 2.0f * std::sin(0.25f * 3.14159265f), 1e-4f);
    path->DoMove({0, 1, 0}, {4, 0, 0}, 1.0f);
    EXPECT_NEAR(o->GetTransform().Position().y, 0.0f, 1e-5f);
}

TEST_F(ProjectileTest, AnArcBendsThroughItsControlPointNearThePlayer) {
    GameObject* o = GameObject::Create("rocket");
    // The object is inactive while the component is added, so outerRange is already set when
    // activation picks the control point.
    o->SetActive(false);
    auto* path = o->AddComponent<TrajectoryArc>();
    path->outerRange = 3.0f;
    o->SetActive(true);
    EXPECT_GE(path->controlPoint.x, -0.4f);
    EXPECT_LE(path->controlPoint.x, 0.4f) << "around the player's x (no player: 0)";
    EXPECT_GE(path->controlPoint.y, 1.0f);
    EXPECT_LE(path->controlPoint.y, 3.0f);
    EXPECT_EQ(path->controlPoint.z, 0.0f);

    // The random point is replaced by a fixed one to make the curve predictable. The weight 3t(1 -
    // t) is that of a cubic Bezier whose two inner points coincide; halfway the position is (0.75,
    // 1.5, 0.5).
    path->controlPoint = {1, 2, 0};
    const glm::vec3 s{0, 0, 0}, e{0, 0, 4};
    path->DoMove(s, e, 0.5f);
    // (1 - t)^3 S + 3 t (1 - t) C + t^3 E at t = 0.5
    EXPECT_NEAR(glm::length(o->GetTransform().Position() - (0.75f * path->controlPoint + 0.125f * e)), 0.0f, 1e-5f);
    path->DoMove(s, e, 1.0f);
    EXPECT_NEAR(glm::length(o->GetTransform().Position() - e), 0.0f, 1e-5f);
    // lastPos holds where the object was before the latest move: z at t = 0.5 was 0.125 * 4 = 0.5.
    EXPECT_NEAR(path->lastPos.z, 0.5f, 1e-5f);
}

TEST_F(ProjectileTest, ShotsMeetOnlyEnemiesNotTheBarriersAndPeopleTheyFlyPast) {
    // A guard's gun (obstacles ignored) firing over a barrier, past a friend, at a zombie.
    Weapon* gun = Gun({0, 0, 0}, true);
    // Unlike the idle gun, this one stays enabled, so it scans, aims and fires by itself while the
    // world is stepped.
    Stepper()->Listen(*gun);
    GameObject* barrier = Wall({0, 0, 2}, {2.0f, 1.0f, 0.3f});
    barrier->AddComponent<Health>()->maximumHealth = 50;
    barrier->GetComponent<Health>()->currentHealth = 50;
    GameObject* friendly = Enemy({0, 0, 3}, 50);
    // It is built like an enemy, with a body and Health, and differs by its layer alone, so the
    // layer is what spares it.
    friendly->SetLayer(GameLayers::PLAYER);
    GameObject* zombie = Enemy({0, 0, 5}, 50);
    StepSeconds(2.5f);
    EXPECT_LT(zombie->GetComponent<Health>()->currentHealth, 50);
    EXPECT_EQ(barrier->GetComponent<Health>()->currentHealth, 50);
    EXPECT_EQ(friendly->GetComponent<Health>()->currentHealth, 50);
}

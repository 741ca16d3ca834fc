// The variants' own rules on small fixtures: the shotgun's pellet layout and fixed rate, the
// quad rocket's burst ending with its target or when switched off, the flame burning only
// what is inside its volume and dropping the dead, the beam burning only while it shows.
#include <algorithm>
#include <vector>

#include "CombatWorld.h"
#include "combat/Flamethrower.h"
#include "combat/Laser.h"
#include "combat/LaserGun.h"
#include "combat/QuadRocket.h"
#include "combat/Shotgun.h"
#include "combat/WeaponPrefab.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/time/Time.h"

using namespace engine;
using combat_test::CombatWorld;

namespace {

class WeaponVariantTest : public CombatWorld {
protected:
    // The variant of that type, built as the player's gun is, facing +z from `at`.
    template <typename T>
    T* Variant(WeaponID id, glm::vec3 at = {0, 0, 0}) {
        GameObject* o = GameObject::Create("gun");
        o->GetTransform().SetPosition(at);
        auto* aim = o->AddComponent<WeaponAutoAim>();
        Weapon* w = WeaponPrefab::AddWeapon(*o, db->weaponList[static_cast<size_t>(id)], nullptr, 0.5f);
        w->projectileSpawnPoint = &o->GetTransform();
        w->weaponAutoAim = aim;
        w->Init(o->GetTransform(), true);
        w->InitProjectile();
        w->GetWeaponStat();
        Stepper()->Listen(*w);
        return dynamic_cast<T*>(w);
    }
};

}  // namespace

TEST_F(WeaponVariantTest, ShotgunPelletsFanOutAroundTheCentreByTheFigure) {
    const struct {
        float figure;
        std::vector<float> steps;  // lateral offsets in betweenAngle steps, in launch order
    } cases[] = {{5.0f, {0, 1, -1, 2, -2}}, {4.9f, {-0.5f, 0.5f, -1.5f, 1.5f}}, {1.0f, {0}}};
    for (const auto& c : cases) {
        db->weaponList[1].stats = {{10, c.figure}};
        Enemy({0, 0, 4});
        auto* gun = Variant<Shotgun>(WeaponID::Shotgun);
        ASSERT_NE(gun, nullptr);
        gun->betweenAngle = 0.5f;
        gun->offset = {0.0f, 0.0f};
        gun->GetWeaponStat();  // the start follows the step
        std::vector<float> sides;
        gun->onFireProjectile.AddListener([&sides](Weapon& w) { sides.push_back(w.projectile->destination.x); });
        int shots = 0;
        gun->onFireEvent.AddListener([&shots](Weapon&) { ++shots; });
        gun->weaponAutoAim->Scan();
        gun->LastFired = -10.0f;  // ready
        gun->Shoot();
        ASSERT_EQ(shots, 1) << c.figure;
        EXPECT_EQ(gun->bulletPerShoot, static_cast<int>(c.steps.size())) << "truncated: " << c.figure;
        ASSERT_EQ(sides.size(), c.steps.size());
        // Facing +z its right is +x.
        for (size_t i = 0; i < sides.size(); ++i) EXPECT_NEAR(sides[i], c.steps[i] * 0.5f, 1e-4f) << c.figure;
        gun->GetGameObject().SetActive(false);
    }
}

TEST_F(WeaponVariantTest, ShotgunFiresOneAndAHalfTimesTheGlobalRateAtAnyLevel) {
    db->weaponList[1].stats = {{10, 3.0f}};
    Enemy({0, 0, 4});
    auto* gun = Variant<Shotgun>(WeaponID::Shotgun);
    gun->globalFireRate = 2.0f;
    std::vector<float> times;
    gun->onFireEvent.AddListener([&times](Weapon&) { times.push_back(Time::GameTime()); });
    StepSeconds(4.0f);
    ASSERT_GE(times.size(), 5u);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GT(times[i] - times[i - 1], 1.0f / 3.0f);
        EXPECT_LT(times[i] - times[i - 1], 1.0f / 3.0f + 1.5f / 60.0f);
    }
}

TEST_F(WeaponVariantTest, AQuadRocketBurstEndsWithItsTargetOrWhenSwitchedOff) {
    GameObject* zombie = Enemy({0, 0, 4}, 100000);
    auto* gun = Variant<QuadRocket>(WeaponID::QuadRocket);
    gun->offset = 0.5f;
    gun->LastFired = -10.0f;  // ready
    int rockets = 0;
    gun->onFireProjectile.AddListener([&rockets](Weapon&) { ++rockets; });
    gun->weaponAutoAim->Scan();
    Step();
    ASSERT_EQ(rockets, 1) << "the first at once";
    StepSeconds(0.2f);
    EXPECT_EQ(rockets, 4);
    EXPECT_EQ(gun->BurstLeft(), 0);

    // Next shot: the target goes after one rocket.
    while (rockets == 4) Step();
    zombie->SetActive(false);
    gun->weaponAutoAim->target = nullptr;
    StepSeconds(0.3f);
    EXPECT_EQ(rockets, 5) << "no target, no more rockets";

    zombie->SetActive(true);
    gun->weaponAutoAim->Scan();
    while (rockets == 5) Step();
    gun->GetGameObject().SetActive(false);
    gun->GetGameObject().SetActive(true);
    StepSeconds(0.1f);
    EXPECT_LE(rockets, 7) << "switching off cancelled the rest of the burst";
    EXPECT_LT(rockets, 9);
}

TEST_F(WeaponVariantTest, TheFlameBurnsWhatIsInsideItAndLetsGoOfTheDeadAndTheGone) {
    db->weaponList[5].stats = {{10, 0.25f}};
    db->weaponList[5].fireRange = 4.0f;
    GameObject* near = Enemy({0, 0, 2}, 1000);
    near->AddComponent<Rigidbody>()->SetIsKinematic(true);  // a zombie's body: it walks out
    GameObject* dying = Enemy({0.3f, 0, 3}, 10);
    GameObject* aside = Enemy({3, 0, 2}, 1000);  // in range, outside the flame
    auto* flame = Variant<Flamethrower>(WeaponID::Flamethrower);
    ASSERT_NE(flame, nullptr);
    StepSeconds(1.2f);
    EXPECT_TRUE(flame->Burning());
    const Health* nearHp = near->GetComponent<Health>();
    EXPECT_LT(nearHp->currentHealth, 1000);
    EXPECT_EQ(nearHp->currentHealth % 10, 0);
    EXPECT_EQ(aside->GetComponent<Health>()->currentHealth, 1000);
    EXPECT_LE(dying->GetComponent<Health>()->currentHealth, 0);
    EXPECT_EQ(flame->enemyList.size(), 1u) << "the dead one is dropped";

    // Out of the volume: no more burning from that frame on.
    near->GetTransform().SetPosition({0, 0, 20});  // straight on: the gun keeps facing it
    Step(2);
    const int left = nearHp->currentHealth;
    StepSeconds(1.0f);
    EXPECT_EQ(nearHp->currentHealth, left);
    // (the next scan turns the flame onto the one aside)
    EXPECT_TRUE(std::none_of(flame->enemyList.begin(), flame->enemyList.end(),
                             [nearHp](const Ref<Health>& h) { return h.Get() == nearHp; }));
}

TEST_F(WeaponVariantTest, TheBeamBurnsOnlyWhileItShows) {
    db->weaponList[7].stats = {{10, 0.25f}};
    GameObject* zombie = Enemy({0, 0, 5}, 1000);
    auto* gun = Variant<LaserGun>(WeaponID::LaserGun);
    ASSERT_NE(gun, nullptr);
    Laser* beam = gun->laserLine.Get();
    StepSeconds(1.2f);
    ASSERT_TRUE(beam->BeamOn());
    EXPECT_TRUE(beam->laserLine->IsEnabled());
    EXPECT_EQ(beam->laserLine->GetPosition(1), glm::vec3(0, Laser::BEAM_HEIGHT, 5));
    const Health* hp = zombie->GetComponent<Health>();
    EXPECT_LT(hp->currentHealth, 1000);

    // The target is lost: the beam goes off and burns nothing, even at its old end.
    gun->weaponAutoAim->obstacleMask = ~0u;
    Wall({0, 0, 2.5f}, {2.0f, 1.0f, 0.2f});
    gun->weaponAutoAim->Scan();
    ASSERT_EQ(gun->WeaponTarget(), nullptr);
    Step();
    EXPECT_FALSE(beam->BeamOn());
    EXPECT_FALSE(beam->laserLine->IsEnabled());
    const int left = hp->currentHealth;
    StepSeconds(0.5f);
    EXPECT_EQ(hp->currentHealth, left);
}

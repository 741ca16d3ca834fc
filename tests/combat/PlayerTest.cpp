/*
 * Runs the whole player prefab through movement, stats, aiming, death and revival, teleports,
 * skins, weapons and limb motion. Saved choices and design records are mostly set before Spawn,
 * because the player reads them as it starts; later changes need an event or an equip call to
 * reach it. Input goes in through Push, game events through Raise, and frames through Step or
 * StepSeconds. The results are read from the components, the animator's parameters and the save.
 */
#include <algorithm>
#include <cmath>

#include "CombatWorld.h"
#include "combat/DealAreaDamage.h"
#include "combat/PlayerAnim.h"
#include "combat/PlayerController.h"
#include "combat/PlayerLimbs.h"
#include "combat/PlayerParticle.h"
#include "combat/PlayerPrefab.h"
#include "combat/PlayerSkin.h"
#include "combat/PlayerWeapon.h"
#include "combat/WeaponSkin.h"
#include "data/PlayerSave.h"
#include "engine/store/Prefs.h"
#include "data/Utilities.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSource.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Joystick.h"
#include "foundation/GameEvents.h"

using namespace engine;
using combat_test::CombatWorld;

namespace {

class PlayerTest : public CombatWorld {
protected:
    // Makes the joystick once and reuses it, so a test that spawns a second player still has a
    // single stick. It exists before the prefab is instantiated, and the Step after that gives the
    // player its start, without which skin, guns and stats would be unread.
    PlayerController* Spawn(glm::vec3 at = {}) {
        if (!stick) stick = GameObject::Create("Joystick")->AddComponent<Joystick>();
        GameObject* o = Instantiate(PlayerPrefab::Make(), at, glm::quat(1, 0, 0, 0));
        Step();  // started: skin, weapons and stats read
        return o->GetComponent<PlayerController>();
    }
    // The pushed value holds over the following frames until the next Push, so a test that wants
    // the player to stand has to push zero.
    static void Push(glm::vec2 v) { Input::Get().InjectMove(MoveSource::Automation, v); }
    static Animator& Anim(PlayerController& p) { return *p.animController->anim; }
    // Counts the deliveries of `id` from now on; read back with Seen.
    int Count(EventID id) {
        // Each count has its own heap cell because the observer keeps a raw pointer to it: the
        // vector may move its elements when a later Count grows it, but the ints stay where they
        // are.
        counters.push_back(std::make_unique<int>(0));
        int* c = counters.back().get();
        Observer::Instance().AddObserver(id, CallbackObserverVoid([c] { ++*c; }));
        return static_cast<int>(counters.size() - 1);
    }
    int Seen(int counter) const { return *counters[static_cast<size_t>(counter)]; }

    Joystick* stick = nullptr;
    std::vector<std::unique_ptr<int>> counters;
};

}  // namespace

TEST_F(PlayerTest, AnyPushOfTheStickMovesAtFullSpeedTimesTheSkinBonus) {
    db->skinDatas[2].skinBonusValues = {{SkinBonusType::Speed, 1.2f}};
    PlayerSave::SetSkinIsUsing(2);
    PlayerController* player = Spawn();
    EXPECT_FLOAT_EQ(player->moveSpeed, 3.6f) << "speed stat 3.0 x skin bonus 1.2";
    EXPECT_EQ(Tamsk::Utilities::Player(), player) << "registered as the scene's player";

    // The pushes have lengths 0.2, 1.41 and 0.5, yet each has to cover 3.6 x 0.5 s = 1.8. The
    // tolerance of 0.07 leaves room for about one frame of travel, 3.6 / 60 = 0.06.
    const glm::vec2 pushes[] = {{0.2f, 0.0f}, {1.0f, 1.0f}, {0.0f, -0.5f}};
    for (glm::vec2 push : pushes) {
        const glm::vec3 from = player->GetTransform().Position();
        Push(push);
        StepSeconds(0.5f);
        const glm::vec3 moved = player->GetTransform().Position() - from;
        EXPECT_NEAR(glm::length(moved), 1.8f, 0.07f) << push.x << "," << push.y;
        // The stick's y is the world's z, and a dot product of 1 between unit vectors means the
        // same direction.
        EXPECT_NEAR(glm::dot(glm::normalize(moved), glm::normalize(glm::vec3(push.x, 0, push.y))), 1.0f, 1e-3f);
        EXPECT_FLOAT_EQ(Anim(*player).GetFloat(PlayerAnim::SPEED), 2.88f) << "3.6 / 1.25 while moving";
        EXPECT_FLOAT_EQ(Anim(*player).GetFloat(PlayerAnim::INPUT_Y), 1.0f) << "the free run blend";
    }
    Push({0, 0});
    Step();
    EXPECT_FLOAT_EQ(Anim(*player).GetFloat(PlayerAnim::SPEED), 0.0f);
    EXPECT_EQ(player->direction, glm::vec3(0.0f));
    // The last push was (0, -0.5), so the player still faces -z after the stick is let go.
    EXPECT_NEAR(player->GetTransform().Forward().z, -1.0f, 0.05f) << "turned the way it last ran";
}

TEST_F(PlayerTest, StatsComeFromTheUpgradeLevelsAndTheEquippedSkin) {
    // Damage is listed twice to pin down which entry counts: the later 1.3 is used, neither the
    // 1.1 nor their product.
    db->skinDatas[1].skinBonusValues = {{SkinBonusType::Health, 2.7f},
                                        {SkinBonusType::Damage, 1.1f},
                                        {SkinBonusType::Damage, 1.3f},
                                        {SkinBonusType::FireRate, 1.5f}};
    PlayerSave::SetSkinIsUsing(1);
    PlayerSave::SetPlayerHealthLevel(1);
    // Level 2 stands for two steps of 1.15, so 1.15 x 1.15 = 1.3225, and with the skin's 1.3 the
    // gun ends at about 1.719.
    PlayerSave::SetWeaponGlobalDamageLevel(2);
    PlayerController* player = Spawn();
    Health* health = player->health.Get();
    EXPECT_EQ(health->maximumHealth, 8) << "health stat 6 + 2.7 truncated";
    EXPECT_EQ(health->currentHealth, 8);
    Weapon* gun = player->CurrentWeapon();
    EXPECT_NEAR(gun->globalDamage, 1.3225f * 1.3f, 1e-4f) << "the second Damage entry, x 1.15^2";
    EXPECT_FLOAT_EQ(gun->globalFireRate, 1.5f);
    EXPECT_EQ(player->skinController->skins.size(), 7u);
    EXPECT_TRUE(player->skinController->skins[1]->ActiveSelf());
    EXPECT_FALSE(player->skinController->skins[0]->ActiveSelf());

    // A new skin: stats, the current gun's multipliers and the shown model change at once; the
    // other guns take theirs when next equipped.
    PlayerSave::SetSkinIsUsing(0);
    player->skinController->EquipSkin();
    EXPECT_EQ(health->maximumHealth, 6);
    EXPECT_NEAR(gun->globalDamage, 1.3225f, 1e-4f);
    EXPECT_TRUE(player->skinController->skins[0]->ActiveSelf());
    Weapon* other = player->weaponController->weaponList[2].Get();
    EXPECT_FLOAT_EQ(other->globalDamage, 1.0f) << "never equipped yet";
    // Saving the level changes no gun by itself; the event makes the current gun take it, and the
    // other one picks it up on being equipped below.
    PlayerSave::SetWeaponGlobalFireRateLevel(1);
    Raise<EventID::UpgradeWeaponGlobal>();
    EXPECT_FLOAT_EQ(gun->globalFireRate, 1.15f);
    // The save goes first because CurrentWeapon follows the stored id; EquipWeapon then hands this
    // gun its multipliers.
    PlayerSave::SetWeaponIsUsing(2);
    player->weaponController->EquipWeapon(*other);
    EXPECT_FLOAT_EQ(other->globalFireRate, 1.15f);
    EXPECT_NEAR(other->globalDamage, 1.3225f, 1e-4f);
    EXPECT_TRUE(other->GetGameObject().ActiveSelf()) << "ChangeWeapon switched the guns";
    EXPECT_FALSE(gun->GetGameObject().ActiveSelf());
}

TEST_F(PlayerTest, RunningAndShootingBlendsTheStickInTheCharactersOwnFrame) {
    PlayerController* player = Spawn();
    Enemy({4, 0, 0});  // to the right: the gun turns the player to face it
    // Gives the gun time to find the target and finish turning the player; the blend below depends
    // on the final facing.
    StepSeconds(2.0f);
    ASSERT_NE(player->CurrentWeapon()->WeaponTarget(), nullptr);
    EXPECT_NEAR(player->GetTransform().Forward().x, 1.0f, 1e-3f);
    // The player faces +x, so a push towards +z lies 90 degrees to its left: the whole blend goes
    // to x = -1 and nothing is left for y.
    Push({0.0f, 1.0f});  // forward, which is to the character's left
    Step();
    EXPECT_NEAR(Anim(*player).GetFloat(PlayerAnim::INPUT_X), -1.0f, 1e-2f);
    EXPECT_NEAR(Anim(*player).GetFloat(PlayerAnim::INPUT_Y), 0.0f, 1e-2f);
    EXPECT_NEAR(player->animController->angle, 90.0f, 0.5f);
}

TEST_F(PlayerTest, DeathLocksControlAndRevivalRestoresItProtectedForTwoRealSeconds) {
    const int dead = Count(EventID::Dead);
    PlayerController* player = Spawn();
    Health* health = player->health.Get();
    Enemy({0, 0, 3});
    StepSeconds(1.0f);
    // Five is the player's full health in this fixture, so this single hit kills.
    health->SufferDamage(5, 0.0f);
    EXPECT_EQ(Seen(dead), 1);
    EXPECT_TRUE(health->revivable);
    EXPECT_TRUE(player->GetGameObject().ActiveSelf()) << "the player is never hidden";
    EXPECT_FALSE(player->CurrentWeapon()->IsEnabled());
    EXPECT_FALSE(stick->IsEnabled());
    StepSeconds(0.2f);
    EXPECT_TRUE(Anim(*player).GetCurrentAnimatorStateInfo(0).IsName("Death"));
    const glm::vec3 at = player->GetTransform().Position();
    // The push is injected all the same; the position holds because the joystick is disabled and
    // passes nothing on.
    Push({1, 0});
    StepSeconds(0.5f);
    EXPECT_EQ(player->GetTransform().Position(), at) << "the released stick reads zero";

    // At a fifth of game speed, 1.9 real seconds are only 0.38 s of game time. A protection timed
    // on the game clock would still hold at 2.1 real seconds, and the last hit would then take
    // nothing.
    Time::SetTimeScale(0.2f);
    Raise<EventID::Revive>();
    EXPECT_EQ(health->currentHealth, 5);
    EXPECT_TRUE(player->CurrentWeapon()->IsEnabled());
    EXPECT_TRUE(stick->IsEnabled());
    StepSeconds(1.9f);
    health->SufferDamage(1, 0.0f);
    EXPECT_EQ(health->currentHealth, 5) << "protected";
    StepSeconds(0.2f);
    health->SufferDamage(1, 0.0f);
    EXPECT_EQ(health->currentHealth, 4) << "two real seconds, whatever the game clock";
}

TEST_F(PlayerTest, TheEndOfALevelRefillsHealthAndTeleportsLockControlAndTheAgent) {
    // Counting starts before the player exists, so a restore raised during its start would show up
    // as well in the zero checked below.
    const int restored = Count(EventID::RestoreFullHealth);
    PlayerController* player = Spawn();
    Raise<EventID::EndGameLevel>();
    EXPECT_EQ(Seen(restored), 0) << "already full";
    player->health->SufferDamage(2, 0.0f);
    Raise<EventID::EndGameLevel>();
    EXPECT_EQ(Seen(restored), 1);
    EXPECT_EQ(player->health->currentHealth, 5);
    EXPECT_TRUE(player->GetGameObject().GetComponent<PlayerParticle>()->playerVFX[0]->IsPlaying()) << "big heal";

    Raise<EventID::EnterTeleport>();
    EXPECT_FALSE(player->navAgent->IsEnabled());
    EXPECT_FALSE(player->CurrentWeapon()->IsEnabled());
    EXPECT_EQ(Anim(*player).updateMode, AnimatorUpdateMode::UnscaledTime);
    // Leaving takes two steps, the animation call and then the event. After both, the agent and
    // the gun are on again, the animator is back on game time and the exit flag is down.
    player->animController->ExitTeleportAnim(true);
    Raise<EventID::ExitTeleport>();
    EXPECT_TRUE(player->navAgent->IsEnabled());
    EXPECT_TRUE(player->CurrentWeapon()->IsEnabled());
    EXPECT_EQ(Anim(*player).updateMode, AnimatorUpdateMode::Normal);
    EXPECT_FALSE(Anim(*player).GetBool(PlayerAnim::EXIT_TELEPORT));

    Raise<EventID::PopUpBonusGold>();
    EXPECT_FALSE(stick->IsEnabled());
    Raise<EventID::DismissBonusCurrency>();
    EXPECT_TRUE(stick->IsEnabled());
}

// Skin ids count from 0, so the fifth skin is id 4. Both skins carry the same Gold bonus, but only
// id 4 pays: 10 + 0.5 x 100 = 60, while id 3 stays at 10.
TEST_F(PlayerTest, TheFifthSkinPaysItsGoldBonusWhenTheVictoryEnds) {
    db->skinDatas[4].skinBonusValues = {{SkinBonusType::Gold, 0.5f}};
    db->skinDatas[3].skinBonusValues = {{SkinBonusType::Gold, 0.5f}};
    for (int skinId : {3, 4}) {
        PlayerSave::SetGold(10);
        PlayerSave::SetSkinIsUsing(skinId);
        PlayerController* player = Spawn();
        // Replaces the source of the level's gold with a fixed 100, so no gold has to be collected
        // in the test.
        player->skinController->collectedGoldThisLevel = [] { return int32_t{100}; };
        Raise<EventID::EndGameLevelData>();
        EXPECT_EQ(PlayerSave::Gold(), skinId == 4 ? 60 : 10) << skinId;
        Destroy(&player->GetGameObject());
        // Lets the destruction finish before the role is read and before the next round spawns its
        // own player.
        Step();
        EXPECT_EQ(Tamsk::Utilities::Player(), nullptr) << "the role goes with the player";
    }
}

TEST_F(PlayerTest, TheNavigationAgentKeepsThePlayerOnTheWalkableSurface) {
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform().SetPosition({0, -0.1f, 0});
    auto* walk = floor->AddComponent<NavSource>();
    // The floor's top is at y = 0 and its edges at 6 on each side. The wall is 0.5 thick around z
    // = 3, so its near face is at 2.75.
    walk->size = {12, 0.2f, 12};
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform().SetPosition({0, 0.6f, 3});
    auto* block = wall->AddComponent<NavSource>();
    block->kind = NavSource::Kind::Obstacle;
    block->size = {12, 1.2f, 0.5f};
    // The bake comes after both sources are in place, as it can only take in what exists, and
    // before the player whose agent needs the surface.
    ASSERT_TRUE(GameObject::Create("NavSurface")->AddComponent<NavSurface>()->BuildNavMesh());
    PlayerController* player = Spawn();
    Push({0, 1});
    // At the speed stat of 3.0 two seconds would carry the player 6 units, well past the wall; the
    // three seconds below would reach x = 9, past the edge.
    StepSeconds(2.0f);
    EXPECT_LT(player->GetTransform().Position().z, 2.75f) << "stopped at the wall";
    Push({1, 0});
    StepSeconds(3.0f);
    EXPECT_LT(player->GetTransform().Position().x, 6.0f) << "and at the floor's edge";
    // The lower bound shows that the player really ran to the edge and did not stay stuck at the
    // wall.
    EXPECT_GT(player->GetTransform().Position().x, 4.5f);
}

TEST_F(PlayerTest, EquippingAGoldenGunShowsTheGoldenLookAndOnlyEquippedGunsGetAPool) {
    // Saved before Spawn, since the first gun is equipped, and its look chosen, while the player
    // starts.
    PlayerSave::SetWeaponState(0, WeaponState::Golden);
    PlayerController* player = Spawn();
    PlayerWeapon& guns = *player->weaponController;
    ASSERT_EQ(guns.weaponList.size(), 8u);
    Weapon* rifle = guns.weaponList[0].Get();
    EXPECT_EQ(rifle->weaponSkin->weaponMeshRend->Material(), "Gun/Golden");
    EXPECT_TRUE(rifle->weaponSkin->goldenStarParticle->GetGameObject().ActiveSelf());
    EXPECT_EQ(rifle->projectilePool.size(), static_cast<size_t>(Weapon::PRE_COUNT));
    for (size_t i = 1; i < guns.weaponList.size(); ++i) {
        EXPECT_TRUE(guns.weaponList[i]->projectilePool.empty()) << i;
        EXPECT_FALSE(guns.weaponList[i]->GetGameObject().ActiveSelf()) << i;
    }
    // Registered after Spawn, so only the change to the rocket is counted.
    const int changed = Count(EventID::ChangeWeapon);
    PlayerSave::SetWeaponIsUsing(3);
    Weapon* rocket = guns.weaponList[3].Get();
    guns.EquipWeapon(*rocket);
    EXPECT_EQ(Seen(changed), 1);
    EXPECT_EQ(rocket->weaponSkin->weaponMeshRend->Material(), "Gun/Normal");
    EXPECT_FALSE(rocket->weaponSkin->goldenStarParticle->GetGameObject().ActiveSelf());
    EXPECT_EQ(rocket->projectilePool.size(), static_cast<size_t>(Weapon::PRE_COUNT));
    EXPECT_NE(rocket->projectilePool[0]->GetGameObject().GetComponent<DealAreaDamage>(), nullptr) << "rockets blast";
    EXPECT_EQ(guns.CurrentWeapon(), rocket);

    // With eight guns, 42 matches none of them. The lookup answers with gun 0 but must not write
    // that back, or the stored choice would be lost.
    PlayerSave::SetWeaponIsUsing(42);  // a broken store
    EXPECT_EQ(guns.CurrentWeapon(), rifle) << "falls back to the first gun";
    EXPECT_EQ(PlayerSave::GetWeaponIsUsing(), 42) << "and leaves the store alone";
    {
        // The write is visible inside the transaction, so the rocket is current until Rollback
        // puts 42 back. A CurrentWeapon that kept the last id it had read would still answer
        // rocket afterwards.
        engine::Prefs::Transaction tx;
        PlayerSave::SetWeaponIsUsing(3);
        EXPECT_EQ(guns.CurrentWeapon(), rocket);
        tx.Rollback();
    }
    EXPECT_EQ(guns.CurrentWeapon(), rifle) << "the gun as stored again after a rollback, not as last read";
}

TEST_F(PlayerTest, ThePlayerShootsAZombieDead) {
    PlayerController* player = Spawn();
    // Listening begins before a target exists, so the tally takes in the shots at the zombie from
    // the first one on.
    Stepper()->Listen(*player->CurrentWeapon());
    GameObject* zombie = Enemy({0, 0, 5}, 40);
    // Stands halfway on the line of fire. Its layer is changed right after creation and before any
    // frame runs, so the gun never sees it as an enemy.
    GameObject* crate = Enemy({0, 0, 2.5f}, 40);  // something with hit points in the way, not an enemy
    crate->SetLayer(GameLayers::DEFAULT);
    StepSeconds(4.0f);
    EXPECT_FALSE(zombie->ActiveSelf()) << "four hits of 10";
    EXPECT_EQ(crate->GetComponent<Health>()->currentHealth, 40) << "shots pass what is not an enemy";
    EXPECT_GE(Stepper()->disposed, 4);
}

TEST_F(PlayerTest, StandingSwaysTheFreeArmGentlyAndRunningSwingsItWide) {
    PlayerController* player = Spawn();
    auto* limbs = player->GetGameObject().GetComponentInChildren<PlayerLimbs>();
    ASSERT_NE(limbs, nullptr);
    ASSERT_FALSE(limbs->rigs.empty());
    // Steps through the given time and returns the widest left-arm pitch seen, in degrees,
    // whichever way it swung. Only rigs whose model is shown are measured, as hidden skins have
    // arms too.
    auto reach = [&](float seconds) {
        float widest = 0.0f;
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Step();
            for (const auto& rig : limbs->rigs)
                if (rig.model->ActiveSelf())
                    widest = std::max(widest, std::fabs(glm::degrees(glm::eulerAngles(rig.armLeft->LocalRotation()).x)));
        }
        return widest;
    };
    // One full sway takes 1 / IDLE_SWAYS_PER_SECOND seconds, so the sample is sure to pass a peak
    // wherever in the sway it begins.
    const float standing = reach(1.0f / PlayerLimbs::IDLE_SWAYS_PER_SECOND);
    EXPECT_GT(standing, PlayerLimbs::IDLE_SWAY_DEGREES * 0.9f) << "not frozen while standing";
    EXPECT_LT(standing, PlayerLimbs::IDLE_SWAY_DEGREES + 0.5f);
    Push({0, 1});
    EXPECT_GT(reach(1.0f), PlayerLimbs::ARM_SWING_DEGREES * 0.8f) << "the run's swing";
}

/*
 * Follows zombies through their whole life: walking to a barrier, striking it, hunting the player
 * once it breaks, dying and returning from the pool. Most tests spawn zombies, step the world, and
 * check the state alongside what listeners on Health and the death record have gathered. Barrier
 * breakage and the Dead and Revive events are what push the field from one state to another.
 * Damage, explosions and attack relays act within the call, whereas movement, animation and the
 * switch to hunting need stepped frames.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "HordeWorld.h"
#include "combat/DeathRagdoll.h"
#include "combat/ExplosiveZombie.h"
#include "combat/PlayerController.h"
#include "combat/ZombieAnimEvent.h"
#include "combat/ZombieLimbs.h"
#include "data/Utilities.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/base/Log.h"
#include "engine/core/LayerMask.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "foundation/GameEvents.h"

using namespace engine;
using horde_test::HordeWorld;

namespace {

class ZombieTest : public HordeWorld {
protected:
    // One hit on the barrier, stamped with both game time and frame number. In slow motion the two
    // drift apart, and the cooldown test needs each of them.
    struct Blow {
        float gameTime;
        uint64_t frame;
        int32_t amount;
    };
    // The listener captures the fixture, and amounts are stored instead of checked here so that
    // each test can judge its own blows.
    void RecordBlows() {
        barrier->health->onSufferDamage.AddListener([this](Health&, int32_t amount) {
            blows.push_back({Time::GameTime(), Time::FrameCount(), amount});
        });
    }
    std::vector<Blow> blows;
};

// Distance on the ground plane. Height is left out so that differing pivot heights of a zombie and
// its goal do not count.
float Planar(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST_F(ZombieTest, WalksToItsBarrierAndStrikesOnTheHitFrameOncePerCooldown) {
    barrier->health->maximumHealth = barrier->health->currentHealth = 1000;
    RecordBlows();
    StepSeconds(2.0f);  // past the first cooldown counted from a game time of 0
    Zombie* z = Spawn(ZombieKind::Walker, {0.5f, 0, -4});
    EXPECT_EQ(z->zombieState, ZombieState::Smashing);
    EXPECT_EQ(z->GetGameObject().Layer(), GameLayers::ENEMIES);
    // The time is taken when the barrier first comes within reach, so the delay to the first blow
    // covers the attack animation and not the walk.
    ASSERT_TRUE(StepUntil([&] { return z->IsTargetInRange(barrier->GetTransform(), z->AttackRange()); }, 5.0f))
        << "reached its barrier: " << Planar(z->GetTransform().Position(), barrier->GetTransform().Position());
    const float reached = Time::GameTime();
    StepSeconds(7.0f);
    ASSERT_GE(blows.size(), 3u);
    // With blows more than 2 s apart, 7 s has room for at most four, at roughly 0, 2, 4 and 6 s
    // after the first.
    EXPECT_LE(blows.size(), 4u) << "at most one blow per 2 s cooldown";
    for (const Blow& b : blows) EXPECT_EQ(b.amount, 5) << "damageDealtToDoor of the first environment";
    EXPECT_NEAR(blows[0].gameTime - reached, ZombiePrefab::ATTACK_SECONDS * ZombiePrefab::HIT_FRAME, 0.1f)
        << "the blow lands on the attack's hit frame, not when it starts";
    for (size_t i = 1; i < blows.size(); ++i) EXPECT_GT(blows[i].gameTime - blows[i - 1].gameTime, 2.0f);

    // In slow motion the blows slow down with the game clock: still one per 2 game seconds.
    blows.clear();
    Time::SetTimeScale(0.25f);
    StepSeconds(16.0f);
    // At a quarter speed, 16 s of stepping gives 4 s of game time, enough for one or two blows.
    ASSERT_GE(blows.size(), 1u);
    EXPECT_LE(blows.size(), 2u) << "16 real seconds are 4 game seconds";
    for (size_t i = 1; i < blows.size(); ++i) {
        EXPECT_GT(blows[i].gameTime - blows[i - 1].gameTime, 2.0f);
        // Two game seconds at scale 0.25 are 8 real seconds, or 480 frames. A cooldown run on real
        // time would fail here.
        EXPECT_GT(blows[i].frame - blows[i - 1].frame, 8u * 60u) << "8 real seconds apart";
    }
}

TEST_F(ZombieTest, ABrokenBarrierSendsItsZombiesAfterThePlayerWhoIsHurtOncePerProtectionWindow) {
    Zombie* a = Spawn(ZombieKind::Walker, {-0.5f, 0, -3});
    Zombie* b = Spawn(ZombieKind::Runner, {0.5f, 0, -5});
    StepSeconds(0.5f);
    barrier->health->SetDeath();  // broken by a third party
    // The barrier counts as fallen at once, but its zombies change state only when they are next
    // stepped.
    EXPECT_FALSE(Standing());
    Step();
    EXPECT_EQ(a->zombieState, ZombieState::Seeking) << "on its next frame";
    EXPECT_EQ(b->zombieState, ZombieState::Seeking);
    EXPECT_EQ(rebaker->bakes, 1) << "the door was opened at the end of the breaking frame";

    // A rebuilt barrier does not bring them back.
    barrier->RebuildBarrier();
    Step();
    EXPECT_EQ(a->zombieState, ZombieState::Seeking);
    // Broken a second time so that the doorway is open again; otherwise the rebuilt barrier would
    // stand between the zombies and the player.
    barrier->health->SetDeath();
    Step();

    std::vector<float> hits;
    player->onSufferDamage.AddListener([&hits](Health&, int32_t amount) {
        EXPECT_EQ(amount, 10);
        // Unscaled time is recorded because the half-second protection window is compared with
        // real seconds.
        hits.push_back(Time::UnscaledTime());
    });
    ASSERT_TRUE(StepUntil([&] { return !hits.empty(); }, 8.0f)) << "came through the doorway to the player";
    StepSeconds(2.0f);
    for (Zombie* z : {a, b}) EXPECT_LT(Planar(z->GetTransform().Position(), PLAYER_HOME), 1.2f) << "both came through";
    // Two seconds of stepping with a half-second window leaves room for more than three hits, even
    // with two attackers pressing at once.
    ASSERT_GE(hits.size(), 3u);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i] - hits[i - 1], 0.5f - 1e-4f) << "the player's window";
}

TEST_F(ZombieTest, AnExploderAtThePlayerIsSpacedByTheProtectionWindowToo) {
    // Its area dealer ignores windows; its blows at the player must not.
    Zombie* e = Spawn(ZombieKind::Exploder, {0, 0, -3});
    StepSeconds(0.5f);
    barrier->health->SetDeath();
    std::vector<float> hits;
    player->onSufferDamage.AddListener([&hits](Health&, int32_t) { hits.push_back(Time::UnscaledTime()); });
    // The limit is longer than in the walker and runner test, to give the exploder time to arrive.
    ASSERT_TRUE(StepUntil([&] { return !hits.empty(); }, 20.0f)) << "came through the doorway to the player";
    StepSeconds(2.0f);
    EXPECT_LT(Planar(e->GetTransform().Position(), PLAYER_HOME), 1.2f) << "still beside the player";
    // The player must outlive the wait, as a dead one would take no more hits and the spacing
    // could not be measured.
    EXPECT_GT(player->currentHealth, 0);
    ASSERT_GE(hits.size(), 3u);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i] - hits[i - 1], 0.5f - 1e-4f) << "the player's window";
}

TEST_F(ZombieTest, ReachIsAtMostTheAttackRangeInThreeDimensions) {
    Zombie* z = Spawn(ZombieKind::Walker, {0, 0, -8});
    // Placed directly and never stepped, so neither the agent nor physics can shift it and the
    // boundary rows stay exact.
    z->GetTransform().SetPosition({0, 0, 0});  // not stepped: exact distances
    GameObject* target = GameObject::Create("target");
    const struct {
        glm::vec3 offset;
        float range;
        bool inReach;
    } rows[] = {
        {{0.5f, 0, 0}, 0.5f, true},       // exactly at the range
        {{0.5f, 0, 0}, 0.499f, false},    // just out
        {{1.5f, 2.0f, 0}, 2.5f, true},    // height counts: 2.5 in three dimensions
        {{1.5f, 2.01f, 0}, 2.5f, false},  // ...and lifts it out of reach
        {{0, 0, 0}, 0.0f, true},
    };
    for (const auto& row : rows) {
        // The zombie is at the origin, so the offset's length is the distance: sqrt(1.5^2 + 2^2) =
        // 2.5 is in reach, while a height of 2.01 gives about 2.508 and is not.
        target->GetTransform().SetPosition(row.offset);
        EXPECT_EQ(z->IsTargetInRange(target->GetTransform(), row.range), row.inReach)
            << row.offset.x << "," << row.offset.y << " range " << row.range;
    }
}

TEST_F(ZombieTest, PlayerDeathFreezesTheFieldAndRevivalKillsEveryLivingZombieOnce) {
    // A revival with nobody on the field does nothing.
    Raise<EventID::Revive>();
    EXPECT_TRUE(deaths.dead.empty());

    Zombie* walking = Spawn(ZombieKind::Walker, {-2, 0, -6});
    Zombie* seeking = Spawn(ZombieKind::Runner, {2, 0, -6});
    Zombie* dying = Spawn(ZombieKind::Walker, {0, 0, -8});
    Zombie* parked = Spawn(ZombieKind::Walker, {4, 0, -8});
    parked->GetGameObject().SetActive(false);
    StepSeconds(0.3f);
    // One zombie is put into each situation by hand, so that both events meet a walking, a
    // seeking, a dying and a parked one.
    seeking->ChangeStateSeeking();
    dying->health->SetDeath();
    ASSERT_EQ(deaths.dead.size(), 1u);

    Raise<EventID::Dead>();
    EXPECT_EQ(walking->zombieState, ZombieState::PlayerDeath);
    EXPECT_EQ(seeking->zombieState, ZombieState::PlayerDeath);
    EXPECT_EQ(dying->zombieState, ZombieState::Die) << "a dying zombie keeps dying";
    EXPECT_TRUE(walking->agent->IsStopped());
    // Position is noted right after the event; the small tolerance allows for settling while
    // ruling out walking.
    const glm::vec3 frozen = walking->GetTransform().Position();
    StepSeconds(1.0f);
    EXPECT_LT(Planar(walking->GetTransform().Position(), frozen), 0.05f);
    EXPECT_EQ(walking->anim->GetCurrentAnimatorStateInfo(0).name, ZombiePrefab::CHEER_STATE);

    Raise<EventID::Revive>();
    // The zombie that was dying before the revival is included to show that it ends in the same
    // condition, not in a second death.
    for (Zombie* z : {walking, seeking, dying}) {
        EXPECT_EQ(z->zombieState, ZombieState::Die);
        EXPECT_EQ(z->GetGameObject().Layer(), GameLayers::DEFAULT);
        EXPECT_EQ(z->health->currentHealth, 0);
    }
    // The one killed earlier comes first, then the two the revival kills. A second report for the
    // dying one would lengthen the list.
    EXPECT_EQ(deaths.dead, (std::vector<Zombie*>{dying, walking, seeking})) << "each counted once";
    EXPECT_EQ(parked->zombieState, ZombieState::Smashing) << "a parked zombie hears nothing";
    EXPECT_EQ(parked->health->currentHealth, 30);
    // A short wait lets the animator leave the cheer and reach the death clip.
    StepSeconds(0.2f);
    EXPECT_EQ(walking->anim->GetCurrentAnimatorStateInfo(0).name, ZombiePrefab::DEAD_STATE)
        << "the revival's trigger is spent before it lies down";
    // Together with the 0.2 s above, this passes the full delay after which a dead zombie is
    // deactivated.
    StepSeconds(ZombiePrefab::DELAY_BEFORE_DESTRUCTION);
    EXPECT_FALSE(walking->GetGameObject().ActiveSelf()) << "hidden, so free for the pool";
}

TEST_F(ZombieTest, ExplosionsChainThroughEnemiesAndHurtAPlayerBesideThem) {
    // Far from the door: the exploder's blast radius is 2.5.
    ExplosiveZombie* first = static_cast<ExplosiveZombie*>(Spawn(ZombieKind::Exploder, {-6, 0, -6}));
    ExplosiveZombie* second = static_cast<ExplosiveZombie*>(Spawn(ZombieKind::Exploder, {-4, 0, -6}));
    Zombie* beyond = Spawn(ZombieKind::Walker, {-2, 0, -6});  // 4 from the first, 2 from the second
    Zombie* faraway = Spawn(ZombieKind::Walker, {4, 0, -6});
    // The agents are stopped so that the distances of the chain hold: 2 units between neighbours
    // is inside the 2.5 radius, 4 units is outside it, and the last walker is 6 from its nearest
    // neighbour.
    for (Zombie* z : {static_cast<Zombie*>(first), static_cast<Zombie*>(second), beyond, faraway}) z->agent->Stop();
    EXPECT_EQ(first->areaDamage, 50);
    // About 0.58 from the first exploder and 2.52 from the second, so only one blast can hurt the
    // player.
    player->GetTransform().SetPosition({-6.5f, 0, -6.3f});  // within 1.0 of the first only
    Step();
    int playerHits = 0;
    player->onSufferDamage.AddListener([&playerHits](Health&, int32_t amount) {
        EXPECT_EQ(amount, 10);
        ++playerHits;
    });

    // The whole chain runs inside this one call: the first dies and explodes, the 50 damage kills
    // the second with its 45 points, and its blast reaches the walker. No frame is stepped before
    // the checks.
    first->health->SufferDamage(100, 0.0f);
    EXPECT_EQ(second->zombieState, ZombieState::Die) << "50 of its 45 points: it explodes in turn";
    EXPECT_EQ(beyond->health->currentHealth, 0);
    EXPECT_EQ(beyond->zombieState, ZombieState::Die) << "caught by the second blast only";
    EXPECT_EQ(faraway->health->currentHealth, 30);
    EXPECT_EQ(playerHits, 1) << "hurt once, by the blast it stood beside";
    EXPECT_EQ(deaths.dead, (std::vector<Zombie*>{first, second, beyond}));
    EXPECT_TRUE(first->explosiveParticle->IsPlaying());
    Collider* found[4];
    // The sphere spans x from -7 to -1 and so covers all three bodies, which are still active. An
    // empty result therefore comes from their change of layer.
    EXPECT_EQ(Physics::OverlapSphere({-4, 0, -6}, 3.0f, found, 4, LayerMask::GetMask({"Enemies"})), 0)
        << "the dead are off \"Enemies\": no weapon or blast finds them";
}

TEST_F(ZombieTest, APooledZombieComesBackFreshAfterItsDeathAndRagdoll) {
    Zombie* z = Spawn(ZombieKind::Walker, {0, 0, -6});
    auto* ragdoll = z->GetGameObject().GetComponent<DeathRagdoll>();
    ASSERT_NE(ragdoll, nullptr);
    StepSeconds(0.5f);
    z->health->SufferDamage(1, 0.0f);
    // The second blow follows in the same frame. With 0.0f passed for both, the first opens no
    // window that would swallow it.
    z->health->SufferDamage(100, 0.0f);
    EXPECT_TRUE(z->agent->IsStopped());
    EXPECT_FALSE(ragdoll->original->ActiveSelf()) << "the body swapped for its ragdoll";
    EXPECT_TRUE(ragdoll->ragdoll->ActiveInHierarchy());
    // The ragdoll is detached from the zombie, so it has to be hidden and restored separately when
    // the pool reuses its owner.
    EXPECT_FALSE(ragdoll->ragdoll->GetTransform().IsChildOf(z->GetTransform())) << "left where it fell";
    // Stops just before the zombie is hidden, so the sink depth is read while the ragdoll still
    // shows; the next wait crosses the limit.
    StepSeconds(ZombiePrefab::DELAY_BEFORE_DESTRUCTION - 0.05f);
    EXPECT_LT(ragdoll->ragdoll->GetTransform().Position().y, -ZombiePrefab::RAGDOLL_SINK_DEPTH + 0.01f)
        << "sunk through the floor before it is hidden";
    StepSeconds(0.15f);
    EXPECT_FALSE(z->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ragdoll->ragdoll->ActiveSelf()) << "the ragdoll goes with it";

    // The same object is sent out again instead of a new spawn. What follows checks that layer,
    // health, agent, body and ragdoll were all reset.
    Send(*z, {1, 0, -6}, barrier);
    EXPECT_EQ(z->zombieState, ZombieState::Smashing);
    EXPECT_EQ(z->GetGameObject().Layer(), GameLayers::ENEMIES);
    EXPECT_EQ(z->health->currentHealth, 30);
    EXPECT_FALSE(z->agent->IsStopped());
    EXPECT_TRUE(ragdoll->original->ActiveSelf());
    EXPECT_FALSE(ragdoll->ragdoll->ActiveSelf());
    Step();
    EXPECT_EQ(z->anim->GetCurrentAnimatorStateInfo(0).name, ZombiePrefab::WALK_STATE);
    StepSeconds(0.5f);
    EXPECT_GT(z->GetTransform().Position().z, -5.5f) << "walking to its barrier again";
    // Killed this time by SetDeath and not by damage, so both ways of dying are seen to bring up
    // the ragdoll.
    z->health->SetDeath();
    EXPECT_TRUE(ragdoll->ragdoll->ActiveInHierarchy()) << "every life ends in the ragdoll";
    // The previous life left the ragdoll below the floor; its position has to be restored for the
    // new fall.
    EXPECT_NEAR(ragdoll->ragdoll->GetTransform().Position().y, 0.0f, 0.01f) << "falls from its feet again";
    EXPECT_EQ(deaths.dead.size(), 2u);
}

TEST_F(ZombieTest, StatisticsComeFromTheRecordOfTheRunningEnvironment) {
    // The hook stands in for the running map and is shared beyond this test, so it must be set
    // before spawning and cleared at the end.
    Tamsk::Utilities::SetMapStateHook([] { return Tamsk::Utilities::MapState{2, true}; });
    Zombie* z = Spawn(ZombieKind::Exploder, {0, 0, -6});
    EXPECT_EQ(z->MapID, 2);
    EXPECT_EQ(z->health->currentHealth, 135);
    EXPECT_FLOAT_EQ(z->agent->Speed(), 2.2f);
    EXPECT_EQ(z->damageDealtToDoor, 10);
    EXPECT_FLOAT_EQ(z->atkDoorCoolDown, 2.0f);
    EXPECT_EQ(z->damageDealtToPlayer, 10);
    EXPECT_EQ(static_cast<ExplosiveZombie*>(z)->areaDamage, 70);

    // A record short of an environment is named in the log, and its last entry serves.
    walker->health = {30, 60};
    Log::Capture log;
    // The shortened list has entries for environments 0 and 1 only. Environment 2 therefore takes
    // the last one, 60.
    Zombie* w = Spawn(ZombieKind::Walker, {2, 0, -6});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Walker\" has no health for environment 2"));
    EXPECT_EQ(w->health->currentHealth, 60);
    // Cleared so that tests run later in the same process do not start in environment 2.
    Tamsk::Utilities::SetMapStateHook({});
}

TEST_F(ZombieTest, TheAttackRelayLandsABlowWhateverTheState) {
    Zombie* z = Spawn(ZombieKind::Walker, {0, 0, -6});
    z->ChangeStateSeeking();
    // The relay is called directly, as the animation event would do. The zombie is hunting and far
    // from the door, yet the barrier loses the walker's 5 and stands at 15.
    z->animEvent->DoAttack();
    EXPECT_EQ(barrier->health->currentHealth, 15);
    barrier->health->SetDeath();
    z->animEvent->DoAttack();
    // Health stays at 0 and does not go negative.
    EXPECT_EQ(barrier->health->currentHealth, 0) << "a blow on a broken barrier does nothing";
}

TEST_F(ZombieTest, AnExploderBlowAtTheDoorHitsTheDoorAloneNotTheZombiesCrowdingIt) {
    // Both stand side by side at the door, 0.6 apart, well within the exploder's 2.5 blast radius.
    // An area hit would show on the walker.
    Zombie* blower = Spawn(ZombieKind::Exploder, {0, 0, -1.2f});
    Zombie* beside = Spawn(ZombieKind::Walker, {0.6f, 0, -1.2f});
    Step();
    const int door = barrier->health->currentHealth;
    const int besideBefore = beside->health->currentHealth;
    blower->animEvent->DoAttack();
    // The expected loss is the exploder's own door damage, read from the zombie so that the test
    // holds if the record changes.
    EXPECT_EQ(barrier->health->currentHealth, door - blower->damageDealtToDoor);
    EXPECT_EQ(beside->health->currentHealth, besideBefore) << "its area dealer is for its explosion only";
    // Striking must not set off the explosion, which belongs to its death.
    EXPECT_GT(blower->health->currentHealth, 0);
}

TEST_F(ZombieTest, TheScenesPlayerIsHuntedBeforeAStandIn) {
    GameObject* o = GameObject::Create("Player controller");
    // An inactive object keeps the controller from starting up, yet PlayerTarget still accepts its
    // Health.
    o->SetActive(false);  // its parts are not needed here
    auto* controller = o->AddComponent<PlayerController>();
    auto* real = o->AddComponent<Health>();
    controller->health = real;
    Tamsk::Utilities::SetSceneObject(Tamsk::Utilities::SceneRole::Player, *controller, controller);
    EXPECT_EQ(PlayerTarget::GetHealth(), real);
    Destroy(o);
    // The step carries the destruction through before the target is asked for again.
    Step();
    EXPECT_EQ(PlayerTarget::GetHealth(), player) << "the stand-in once the player is gone";
}

TEST_F(ZombieTest, AHitTipsTheTorsoBackForAMomentAndOnlyTheSwollenBodyThrobs) {
    Zombie* hit = Spawn(ZombieKind::Walker, {0, 0, -6});
    Zombie* swelling = Spawn(ZombieKind::Exploder, {3, 0, -6});
    auto* limbs = hit->GetGameObject().GetComponent<ZombieLimbs>();
    ASSERT_NE(limbs, nullptr);
    Transform* torso = limbs->torso.Get();
    ASSERT_NE(torso, nullptr);
    // One frame is stepped first so that the limb animation has posed the torso before its rest
    // rotation is read.
    Step();
    const glm::quat rest = torso->LocalRotation();
    hit->health->SufferDamage(1, 0.0f);
    Step();
    EXPECT_TRUE(limbs->Flinching());
    // Multiplying by the inverse of the rest rotation leaves only the tilt added since; its angle
    // shows the size whatever the axis.
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(rest) * torso->LocalRotation())), 5.0f) << "tipped back";
    // The extra 0.05 s carries the clock just past the end of the flinch, when the torso must be
    // back at rest.
    StepSeconds(ZombieLimbs::FLINCH_SECONDS + 0.05f);
    EXPECT_FALSE(limbs->Flinching());
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(rest) * torso->LocalRotation())), 0.01f) << "and upright again";

    // Over a throb the exploder's body grows and shrinks; the walker's keeps its size.
    const Transform* swollen = swelling->GetGameObject().GetComponent<ZombieLimbs>()->swollen.Get();
    ASSERT_NE(swollen, nullptr);
    // The walker has no swollen part at all, so a null reference is the proper value for it.
    EXPECT_EQ(limbs->swollen.Get(), nullptr);
    // The starting extremes lie outside any real scale, so the first sample replaces both.
    float low = 1e9f, high = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step();
        low = std::min(low, swollen->LocalScale().x);
        high = std::max(high, swollen->LocalScale().x);
    }
    // Comparing the ratio of largest to smallest keeps the check independent of the body's resting
    // scale.
    EXPECT_GT(high / low, 1.0f + ZombieLimbs::THROB_SCALE);
}

/*
 * Takes a barrier through damage, collapse, repair and upgrade, and checks what follows from each
 * for the door, the sight line and the looks. Level events decide when a repair is allowed: the
 * end of a level marks a damaged barrier as ready, and the player touching it from inside then
 * rebuilds it. Upgrades are read from the saved barrier level, so a test writes the save first and
 * raises the event after it. The health table holds 20, 40 and 60 for levels 0 to 2, and the
 * expected numbers below build on it. Skins, planks and navigation follow over the next frames,
 * hence the steps before they are read.
 */
#include <vector>

#include "HordeWorld.h"
#include "combat/BarrierSkin.h"
#include "combat/BarrierWear.h"
#include "data/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/core/LayerMask.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "foundation/GameEvents.h"

using namespace engine;
using horde_test::HordeWorld;

namespace {

struct Count {
    int calls = 0;
    void Hear() { ++calls; }
};

class BarrierTest : public HordeWorld {
protected:
    // The observer holds the address of count, so count has to stay alive for as long as the event
    // may be raised.
    void Hear(EventID id, Count& count) {
        Observer::Instance().AddObserver(id, CallbackObserverVoid::Bind(&count, &Count::Hear));
    }
    bool MarkerShown() const { return barrier->canvasFix->ActiveSelf(); }
    // The player walks into the barrier from inside the base, and back out.
    void WalkIn() {
        // Positive z is the inside of the base. The steps after each move let the contact, and
        // then its end, be noticed before the player is moved again.
        player->GetTransform().SetPosition({0, 0, 1.0f});
        Step(2);
        player->GetTransform().SetPosition(PLAYER_HOME);
        Step(2);
    }
    // Stays at 0 unless the test passes it to Hear.
    Count rebuilt;
};

}  // namespace

TEST_F(BarrierTest, ADamagedBarrierIsRepairedBetweenLevelsByWalkingIntoIt) {
    Hear(EventID::RebuildBarrier, rebuilt);
    EXPECT_EQ(barrier->health->currentHealth, 20) << "the table's entry for barrier level 0";
    EXPECT_FALSE(MarkerShown());
    Raise<EventID::StartGameLevel>();
    // 25 on a health of 20: the blow overshoots and the barrier falls.
    barrier->health->SufferDamage(25, 0.0f);
    ASSERT_FALSE(Standing());
    WalkIn();
    EXPECT_EQ(rebuilt.calls, 0) << "not during a level";

    Raise<EventID::EndGameLevel>();
    EXPECT_TRUE(barrier->readyToFix);
    EXPECT_TRUE(MarkerShown());
    WalkIn();
    EXPECT_EQ(rebuilt.calls, 1);
    EXPECT_FALSE(barrier->readyToFix);
    EXPECT_FALSE(MarkerShown());
    EXPECT_TRUE(Standing());
    EXPECT_EQ(barrier->health->currentHealth, 20);
    EXPECT_EQ(rebaker->bakes, 2) << "opened by the death, closed by the rebuild";
    barrier->health->SufferDamage(5, 0.0f);
    EXPECT_EQ(barrier->health->currentHealth, 15) << "takes damage again";

    // The health is 15 of 20 here, yet nothing is repaired: the rebuild used up readyToFix, and
    // another level has to end before it is set again.
    WalkIn();
    EXPECT_EQ(rebuilt.calls, 1) << "repaired once";

    // Coming in from outside through the gap closes nothing behind the player: that would
    // lock them out.
    Raise<EventID::EndGameLevel>();
    // Still damaged at 15 of 20, so the end of the level has marked it again. z = -0.5 touches it
    // from the outer side, and the mark has to survive that.
    player->GetTransform().SetPosition({0, 0, -0.5f});
    Step(2);
    player->GetTransform().SetPosition({0, 0, -3.0f});
    Step(2);
    EXPECT_EQ(rebuilt.calls, 1) << "not from outside";
    EXPECT_TRUE(barrier->readyToFix);

    // A zombie walking in is no repairer.
    Raise<EventID::EndGameLevel>();
    Zombie* z = Spawn(ZombieKind::Walker, {0, 0, -3});
    // With its agent stopped the zombie stays where the test puts it instead of walking on by
    // itself.
    z->agent->Stop();
    z->GetTransform().SetPosition({0, 0, -0.6f});
    Step(3);
    EXPECT_EQ(rebuilt.calls, 1);
    EXPECT_TRUE(barrier->readyToFix);
}

TEST_F(BarrierTest, LevelBoundariesShowTheMarkerOnlyOverDamage) {
    Hear(EventID::RebuildBarrier, rebuilt);
    Raise<EventID::StartGameLevel>();
    Raise<EventID::EndGameLevel>();
    EXPECT_FALSE(barrier->readyToFix) << "ended at full health";
    EXPECT_FALSE(MarkerShown());
    WalkIn();
    EXPECT_EQ(rebuilt.calls, 0);

    barrier->health->SufferDamage(5, 0.0f);
    Raise<EventID::EndGameLevel>();
    ASSERT_TRUE(MarkerShown());
    // A new level withdraws the offer to repair but does not touch the health.
    Raise<EventID::StartGameLevel>();
    EXPECT_FALSE(barrier->readyToFix);
    EXPECT_FALSE(MarkerShown());
    EXPECT_EQ(barrier->health->currentHealth, 15) << "an unrepaired barrier keeps its damage";
}

TEST_F(BarrierTest, UpgradesRaiseTheMaximumAndHealOnlyAnIntactBarrier) {
    Count defense;
    Hear(EventID::UpgradeDefense, defense);
    // Intact: healed to the new maximum at once.
    barrier->health->SufferDamage(5, 0.0f);
    // The save is written before the event, because the new maximum is looked up by the saved
    // level: entry 1 is 40.
    PlayerSave::SetBarrierLevel(1);
    Raise<EventID::UpgradeBarrier>();
    EXPECT_EQ(barrier->health->maximumHealth, 40);
    EXPECT_EQ(barrier->health->currentHealth, 40);
    EXPECT_EQ(defense.calls, 1);

    // Broken and waiting for repair: only the maximum; the repair restores the new one.
    barrier->health->SufferDamage(40, 0.0f);
    // The fall to 0 counts as damage, so the end of the level makes the barrier ready and the
    // upgrade below meets it in that state.
    Raise<EventID::EndGameLevel>();
    PlayerSave::SetBarrierLevel(2);
    Raise<EventID::UpgradeBarrier>();
    EXPECT_EQ(barrier->health->maximumHealth, 60);
    EXPECT_EQ(barrier->health->currentHealth, 0);
    EXPECT_FALSE(Standing());
    EXPECT_EQ(defense.calls, 2);
    // The repair fills up to the maximum of the moment, 60, and not to the 40 the barrier had when
    // it broke.
    WalkIn();
    EXPECT_EQ(barrier->health->currentHealth, 60);
    EXPECT_TRUE(Standing());

    // A level past the table is named, and the health stays.
    PlayerSave::SetBarrierLevel(3);
    // The table has entries 0 to 2, so level 3 is the first one past it. The capture has to be in
    // place before the event that logs.
    Log::Capture log;
    Raise<EventID::UpgradeBarrier>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "barrier level 3 has no healthUpgradeStat entry (3 entries)"));
    EXPECT_EQ(barrier->health->maximumHealth, 60);
}

TEST_F(BarrierTest, RepairAllRebuildsEveryBarrierWhateverItsState) {
    // Six units to the side and turned round, so the repair also meets a barrier with another
    // place and facing.
    GameObject* second = Instantiate(BarrierPrefab::Make(), {6, 0, 0}, Transform::Euler({0, 180, 0}));
    Barrier* other = BarrierPrefab::Find(*second);
    Step();
    barrier->health->SufferDamage(20, 0.0f);  // broken during a level, not ready to fix
    Raise<EventID::RebuildAllBarrier>();
    EXPECT_TRUE(Standing());
    EXPECT_EQ(barrier->health->currentHealth, 20);
    EXPECT_EQ(other->health->currentHealth, 20) << "an intact one is set to the maximum it had";
    EXPECT_FALSE(other->readyToFix);
    Step();
    // One bake for the repair-all, although it set two barriers.
    EXPECT_EQ(rebaker->bakes, 2) << "the death, and the repair-all";
}

TEST_F(BarrierTest, StandingPlanksCloseTheDoorAndTheWeaponsSight) {
    const uint32_t obstacles = LayerMask::GetMask({"Obstacles"});
    // The ray starts at height 1 and runs from z = 3 to z = -3, straight through the doorway at z
    // = 0.
    const glm::vec3 inside{0, 1, 3}, outside{0, 0, -4};
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(inside, glm::vec3(0, 0, -1), 6.0f, hit, obstacles)) << "the planks block the sight";
    glm::vec3 corners[16];
    // Starts as Invalid, so a call that left it untouched could not pass for Partial or Complete.
    // The corners are just the buffer the call asks for; the status is what counts.
    NavPathStatus status = NavPathStatus::Invalid;
    NavMesh::CalculatePath(outside, PLAYER_HOME, corners, 16, &status);
    EXPECT_EQ(status, NavPathStatus::Partial) << "no way in while they stand";

    barrier->health->SetDeath();
    // The planks' collider and the walkable area are asked for again after a frame in which the
    // collapse can take effect.
    Step();
    EXPECT_FALSE(Physics::Raycast(inside, glm::vec3(0, 0, -1), 6.0f, hit, obstacles));
    NavMesh::CalculatePath(outside, PLAYER_HOME, corners, 16, &status);
    EXPECT_EQ(status, NavPathStatus::Complete) << "the door is walkable once they are gone";
    EXPECT_TRUE(barrier->GetGameObject().ActiveInHierarchy()) << "the barrier itself stays";
}

TEST_F(BarrierTest, SpawnPointsFillTheBoxAlongTheWorldAxes) {
    // The three sizes differ on purpose. A box turned with the barrier would spread 0.5 along x
    // and 1.5 along z, breaking the limits below, and a height of 9 would show up at once if y
    // were drawn.
    barrier->halfSize = {1.5f, 9.0f, 0.5f};
    // Turned a quarter: the box is not turned with it.
    barrierRoot->GetTransform().SetRotation(Transform::Euler({0, 90, 0}));
    // Read after the turn, so the offsets are measured from where the box is during the draws.
    const glm::vec3 centre = barrier->spawnBox->Position();
    // Start values beyond any offset, so the first draw replaces both.
    glm::vec3 low{1e9f}, high{-1e9f};
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 d = barrier->GetRandomPositionInsideBox() - centre;
        ASSERT_LT(glm::length(d - barrier->randomPosInBox), 1e-5f) << "the stored offset is the one drawn";
        low = glm::min(low, barrier->randomPosInBox);
        high = glm::max(high, barrier->randomPosInBox);
    }
    EXPECT_GE(low.x, -1.5f);
    EXPECT_LE(high.x, 1.5f);
    EXPECT_GE(low.z, -0.5f);
    EXPECT_LE(high.z, 0.5f);
    EXPECT_EQ(low.y, 0.0f) << "only x and z are drawn";
    EXPECT_EQ(high.y, 0.0f);
    // The box is 3 wide in x, so the outer 0.1 is a thirtieth of it: about 67 of 2000 even draws
    // fall there. In z the outer 0.05 of 1 gets about 100.
    EXPECT_LT(low.x, -1.4f) << "the box is filled";
    EXPECT_GT(high.x, 1.4f);
    EXPECT_LT(low.z, -0.45f);
    EXPECT_GT(high.z, 0.45f);
}

TEST_F(BarrierTest, SkinsFollowTheBarrierLevelAndNoneShowsPastTheList) {
    auto* skin = barrier->model->GetComponent<BarrierSkin>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->modelSkin.size(), 3u) << "one look per entry of the table";
    auto shown = [&] {
        std::vector<bool> out;
        for (const auto& s : skin->modelSkin) out.push_back(s->ActiveSelf());
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    PlayerSave::SetBarrierLevel(1);
    Raise<EventID::UpgradeBarrier>();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false})) << "changed while popped down";
    // The swap happens while the model is scaled down: a quarter of a second in, the new look is
    // on, and after another quarter the scale is back at 1.
    StepSeconds(0.25f);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    StepSeconds(0.25f);
    EXPECT_NEAR(skin->GetTransform().LocalScale().x, 1.0f, 1e-4f);

    // With two skins left, level 2 is past the end of the list. The direct call applies the choice
    // at once, without the pop, so no step is needed.
    skin->modelSkin.pop_back();
    PlayerSave::SetBarrierLevel(2);
    skin->SetCurrentBarrierSkin();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false})) << "two skins at level 2: none";
}

TEST_F(BarrierTest, HitsKnockPlanksOffTopFirstAndARebuildPutsThemBack) {
    auto* skin = barrier->model->GetComponent<BarrierSkin>();
    ASSERT_NE(skin, nullptr);
    const Transform& look = skin->modelSkin.front()->GetTransform();
    ASSERT_EQ(look.ChildCount(), 3u);
    // The children are ordered from the bottom plank to the top one, so the last flag is the first
    // to turn false.
    auto standing = [&] {
        std::vector<bool> out;
        for (const Transform* plank : look.Children()) out.push_back(plank->GetGameObject().ActiveSelf());
        return out;
    };
    Step();
    EXPECT_EQ(standing(), (std::vector<bool>{true, true, true}));
    Raise<EventID::StartGameLevel>();
    // Three planks at 14/20 make 2.1, rounded up to 3. One point less makes 1.95 and leaves 2, and
    // 1/20 makes 0.15 and still leaves 1.
    barrier->health->SufferDamage(6, 0.0f);  // 14 of 20
    Step();
    EXPECT_EQ(standing(), (std::vector<bool>{true, true, true})) << "rounded up: 2.1 planks of health";
    barrier->health->SufferDamage(1, 0.0f);  // 13 of 20
    Step();
    EXPECT_EQ(standing(), (std::vector<bool>{true, true, false})) << "the top plank goes first";
    barrier->health->SufferDamage(12, 0.0f);  // 1 of 20
    Step();
    EXPECT_EQ(standing(), (std::vector<bool>{true, false, false})) << "any health left keeps a plank";
    Raise<EventID::EndGameLevel>();
    Raise<EventID::RebuildAllBarrier>();
    Step();
    EXPECT_EQ(standing(), (std::vector<bool>{true, true, true}));

    // The table's rule for odd counts and broken maxima.
    const struct { int count; int32_t current, maximum; int expected; } cases[] = {
        {3, 0, 20, 0}, {3, -5, 20, 0}, {3, 20, 20, 3}, {3, 30, 20, 3}, {5, 1, 1000, 1}, {5, 999, 1000, 5},
        {5, 800, 1000, 4}, {4, 7, 0, 4}, {0, 5, 10, 0},
    };
    // The count times current over maximum, rounded up and kept between 0 and the count: 5 at
    // 999/1000 is 4.995 and gives 5, while 5 at 800/1000 is exactly 4. Health of 30 out of 20
    // stops at 3 planks and -5 gives none. A maximum of 0 cannot be divided by; with health left,
    // all planks stand.
    for (const auto& c : cases)
        EXPECT_EQ(BarrierWear::Standing(c.count, c.current, c.maximum), c.expected)
            << c.count << " planks at " << c.current << "/" << c.maximum;
}

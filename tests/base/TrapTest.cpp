// Traps on environment 0's real map: the strike timeline (spikes up, held, down, recharge), who
// springs it, the global trap level's damage and its upgrade, and buying or restoring a trap.
#include <optional>

#include "MapWorld.h"
#include "base/Trap.h"
#include "base/TrapPrefab.h"
#include "base/TrapUI.h"
#include "base/TrapUnlockedUI.h"
#include "base/UnlockTrap.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

using map_test::MapWorld;

namespace {

constexpr int32_t HP = 1000;
constexpr glm::vec3 AWAY{0.0f, 0.0f, 5.0f};  // off the plate and out of the strike's reach

// Fixture over the real map. A test must call StoreRecord and then BuildMap before TrapAt, because
// `map` stays null until the map is built and a trap takes its bought state from the stored
// record.
class TrapTest : public MapWorld {
protected:
    Trap* TrapAt(size_t i) const { return map->trap[i].Get(); }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveInHierarchy(); }
    static float SpikeY(const Trap& t) { return t.spike->LocalPosition().y; }
    // Reads the record back from the save instead of asking the trap, so it proves that a purchase
    // was written. With no stored record the answer is false.
    static bool StoredUnlocked(size_t i) {
        std::optional<MapSaveData> r = PlayerSave::DeserializeMapSaveData();
        return r && r->trapSaveDatas[i].isUnlocked;
    }
    // A body with hit points on `layer`, waiting beside the trap.
    Health* Body(const Trap& t, int layer = GameLayers::ENEMIES) {
        engine::GameObject* o = engine::GameObject::Create("Body");
        o->SetLayer(layer);
        // The body starts off the plate so that a later move onto it counts as an entry, which is
        // what springs the trap.
        o->GetTransform().SetPosition(t.GetTransform().Position() + AWAY);
        o->AddComponent<engine::CapsuleCollider>()->SetRadius(0.3f);
        o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* h = o->AddComponent<Health>();
        h->maximumHealth = h->currentHealth = HP;
        return h;
    }
    // Steps onto the plate; the next physics step reports it.
    void Enter(Health& body, const Trap& t) {
        body.GetTransform().SetPosition(t.GetTransform().Position());
        Step();
    }
    // Game time until `t` seconds after `start`.
    void StepTo(float start, float t) {
        while (engine::Time::GameTime() - start < t) Step();
    }
};

// Plays the defence station: its handler stores trap level 1 while UpgradeDefense is being raised.
// A trap that read its damage before raising that event would still get the value of level 0.
struct UpgradeDefenseCount {
    int calls = 0;
    void Hit() {
        ++calls;
        PlayerSave::SetTrapLevel(1);  // as the defence station stores the bought level on its refresh
    }
};

}  // namespace

// One strike followed on a single clock: contact at 0, spikes down and recharge from 5 s, ready
// again from 10 s. Times are measured from `start`, with small margins for whole frames.
TEST_F(TrapTest, AStrikeHurtsEveryContactForFiveSecondsRaisesTheSpikesOnceThenRechargesForFive) {
    StoreRecord([](MapSaveData& r) { r.trapSaveDatas[0].isUnlocked = true; });
    BuildMap();
    AddPlayer(PlayerStartPosition());
    Trap& trap = *TrapAt(0);
    const int32_t damage = db->trapData.damageUpgradeStat[0];
    ASSERT_EQ(trap.damage, damage);

    Enter(*player, trap);
    StepSeconds(0.3f);
    EXPECT_FALSE(trap.isDoingTween) << "the player walking over the plate springs nothing";
    EXPECT_FLOAT_EQ(SpikeY(trap), Trap::SPIKE_DOWN_HEIGHT);
    player->GetTransform().SetPosition(PlayerStartPosition());

    Health* first = Body(trap);
    Health* second = Body(trap);
    Health* late = Body(trap);
    Health* next = Body(trap);
    // One frame with all four bodies waiting beside the trap, before the first of them steps on.
    Step();
    Enter(*first, trap);
    // Taken after the step that reported the contact, so the strike has already begun and the
    // first damage is in.
    const float start = engine::Time::GameTime();
    EXPECT_EQ(first->currentHealth, HP - damage);
    StepTo(start, Trap::SPIKE_MOVE_SECONDS + 0.05f);
    EXPECT_NEAR(SpikeY(trap), Trap::SPIKE_UP_HEIGHT, 1e-4f);

    // The first body is still standing on the plate, so the second contact strikes both: the
    // second body is down one `damage`, the first two.
    StepTo(start, 1.0f);
    Enter(*second, trap);
    EXPECT_EQ(second->currentHealth, HP - damage) << "a contact while the spikes are up strikes too";
    EXPECT_EQ(first->currentHealth, HP - 2 * damage) << "and reaches every enemy around it";

    // If the contact at 1 s had restarted the strike, the spikes would stay up until about 6 s.
    // Finding them down at 5.1 s shows that the first contact alone sets the clock.
    StepTo(start, 5.1f);
    EXPECT_NEAR(SpikeY(trap), Trap::SPIKE_DOWN_HEIGHT, 1e-4f) << "down on the first contact's clock: not restarted";
    EXPECT_TRUE(trap.isCharging);
    EXPECT_TRUE(trap.trapUnlockedUI->circleBG->GetGameObject().ActiveSelf()) << "the dial shows while it recharges";

    StepTo(start, 6.0f);
    Enter(*late, trap);
    EXPECT_EQ(late->currentHealth, HP) << "recharging: the contact is ignored";
    EXPECT_EQ(first->currentHealth, HP - 2 * damage);

    // The dial fills with the recharge time that has passed: at 6 s, one of the five seconds is
    // gone, so about 0.2.
    const float fill = trap.trapUnlockedUI->circleFill->GetFillAmount();
    EXPECT_GT(fill, 0.1f);
    EXPECT_LT(fill, 0.3f);
    engine::Time::SetTimeScale(0.0f);
    // Frames still run at time scale 0 but game time stands still, so a dial driven by real time
    // or by frame count would move here.
    Step(30);
    EXPECT_FLOAT_EQ(trap.trapUnlockedUI->circleFill->GetFillAmount(), fill) << "a pause freezes the dial";
    // Must be restored before the next StepTo, whose loop waits on game time and would not end
    // while it is frozen.
    engine::Time::SetTimeScale(1.0f);

    // Five seconds of strike and five of recharge, plus a margin of 0.1 s.
    StepTo(start, 10.1f);
    EXPECT_FALSE(trap.isCharging);
    EXPECT_FALSE(trap.isDoingTween);
    EXPECT_FALSE(trap.trapUnlockedUI->circleBG->GetGameObject().ActiveSelf());
    EXPECT_EQ(first->currentHealth, HP - 2 * damage) << "a body that stays on the plate is struck only on entering";
    Enter(*next, trap);
    EXPECT_EQ(next->currentHealth, HP - damage) << "ready again";
    EXPECT_TRUE(trap.isDoingTween);
}

// Both traps take the new damage, bought or not, since the trap level is global; only the look of
// the upgrade depends on owning the trap.
TEST_F(TrapTest, AnUpgradeRaisesUpgradeDefenseFirstThenReadsTheNewDamagePoppingOnlyBoughtTraps) {
    StoreRecord([](MapSaveData& r) { r.trapSaveDatas[1].isUnlocked = true; });
    BuildMap();
    UpgradeDefenseCount station;
    Observer::Instance().AddObserver(EventID::UpgradeDefense,
                                     CallbackObserverVoid::Bind(&station, &UpgradeDefenseCount::Hit));
    Trap& locked = *TrapAt(0);
    Trap& bought = *TrapAt(1);

    Raise<EventID::UpgradeTrap>();
    // Each trap answers UpgradeTrap by raising UpgradeDefense itself, so one upgrade on a map with
    // two traps reaches the station twice.
    EXPECT_EQ(station.calls, 2) << "once per trap";
    for (const Trap* t : {&locked, &bought}) EXPECT_EQ(t->damage, db->trapData.damageUpgradeStat[1]);
    // Looks at the scale in the middle of the pop; half a second later it must be back at exactly
    // 1.
    StepSeconds(0.1f);
    EXPECT_LT(bought.model->GetTransform().LocalScale().x, 1.0f) << "the bought trap pops";
    EXPECT_FLOAT_EQ(locked.model->GetTransform().LocalScale().x, 1.0f) << "the locked one does not";
    EXPECT_FALSE(Shown(locked.model));
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(bought.model->GetTransform().LocalScale().x, 1.0f);
    // The observer was bound to a local object, so it is taken off before that object goes out of
    // scope.
    Observer::Instance().RemoveObserver(EventID::UpgradeDefense,
                                        CallbackObserverVoid::Bind(&station, &UpgradeDefenseCount::Hit));
}

TEST_F(TrapTest, ARestoredTrapStartsArmedAndABoughtOneArmsWritesTheRecordAndItsStandGoes) {
    StoreRecord([](MapSaveData& r) { r.trapSaveDatas[1].isUnlocked = true; });
    BuildMap();
    Trap& restored = *TrapAt(1);
    EXPECT_TRUE(Shown(restored.model));
    EXPECT_TRUE(restored.trapCollider->IsEnabled());
    EXPECT_TRUE(Shown(restored.trapUI->unlockedUI));
    EXPECT_FALSE(Shown(restored.trapUI->notUnlockedUI));
    EXPECT_FALSE(restored.trapUnlockedUI->circleBG->GetGameObject().ActiveSelf()) << "ready: no dial";
    engine::GameObject* restoredStand = TrapPrefab::Stand(restored);
    ASSERT_NE(restoredStand, nullptr);
    // Init is what puts away the stand of a trap that is already bought, so it is called directly
    // and checked with no frame in between.
    restoredStand->GetComponent<UnlockTrap>()->Init();
    EXPECT_FALSE(restoredStand->ActiveSelf()) << "a bought trap's stand goes when it starts";
    Health* body = Body(restored);
    Step();
    Enter(*body, restored);
    EXPECT_EQ(body->currentHealth, HP - restored.damage) << "armed from the start";

    Trap& fresh = *TrapAt(0);
    EXPECT_FALSE(Shown(fresh.model));
    EXPECT_FALSE(fresh.trapCollider->IsEnabled());
    EXPECT_TRUE(Shown(fresh.trapUI->notUnlockedUI));
    // The body enters while the trap is still for sale; its collider is off, so no contact reaches
    // the strike.
    Health* early = Body(fresh);
    Step();
    Enter(*early, fresh);
    EXPECT_EQ(early->currentHealth, HP) << "a trap for sale strikes nobody";

    engine::GameObject* stand = TrapPrefab::Stand(fresh);
    ASSERT_NE(stand, nullptr);
    IUnlockObject& sold = *stand->GetComponent<UnlockTrap>();
    sold.Init();
    // Entry 0 of the cost table is the price of buying the trap; the upgrade station's prices
    // start at entry 1.
    EXPECT_EQ(sold.GetUnlockCost(), db->trapData.upgradeCost[0]);
    // Delivers the sale without going through the stand's payment, so no gold is needed. The trap,
    // its panels and the record must all change within this call, since no frame is stepped before
    // the checks.
    sold.UnlockSuccessfully();
    EXPECT_TRUE(fresh.isUnlocked);
    EXPECT_TRUE(StoredUnlocked(0));
    EXPECT_TRUE(Shown(fresh.model));
    EXPECT_TRUE(fresh.trapCollider->IsEnabled());
    EXPECT_TRUE(Shown(fresh.trapUI->unlockedUI));
    EXPECT_FALSE(Shown(fresh.trapUI->notUnlockedUI));
    // The stand shrinks first and is switched off only when that is done, hence the wait of the
    // shrink time plus a margin.
    StepSeconds(UnlockTrap::SHRINK_SECONDS + 0.1f);
    EXPECT_FALSE(stand->ActiveSelf());
}

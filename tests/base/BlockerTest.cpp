// A blocker of the real map paid by a stand-in player stepping on its pad: the number of paying
// routines, running out of gold with and without the bonus-gold offer, stepping off and on,
// and the room opening on the last landed coin.
#include <optional>
#include <string>

#include "MapWorld.h"
#include "base/Blocker.h"
#include "base/BlockerUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using map_test::MapWorld;

namespace {

// Counts how often an event or listener fires. It is bound by address, so it has to stay alive for
// as long as the event can still reach it.
struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
};

class BlockerTest : public MapWorld {
protected:
    // The map with blocker 0 (room 1) at `price`, the player off its pad with `gold`.
    Blocker& Ready(int32_t price, int32_t gold) {
        // The order matters: the record comes before the map that reads it, the price is replaced
        // before the next frame runs, and the player appears off the pad so that nothing is paid
        // until StepOn.
        StoreRecord();
        BuildMap(false);
        Blocker& b = *map->blocker[0];
        b.goldRequired = price;
        Step();
        AddPlayer(Off(b));
        PlayerSave::SetGold(gold);
        Observer::Instance().AddObserver(EventID::PopUpBonusGold, CallbackObserverVoid::Bind(&offers, &Counter::Hit));
        Step();
        return b;
    }
    // On the room-0 side of the doorway, inside the pad.
    static glm::vec3 On(const Blocker& b) { return b.GetTransform().Position() + glm::vec3(0.0f, 0.0f, -0.5f); }
    // Off lies 3.5 further out along -z than On, so moving between the two crosses the edge of the
    // pad.
    static glm::vec3 Off(const Blocker& b) { return b.GetTransform().Position() + glm::vec3(0.0f, 0.0f, -4.0f); }
    void StepOn(const Blocker& b) {
        player->GetTransform().SetPosition(On(b));
        Step();
    }
    void StepOff(const Blocker& b) {
        player->GetTransform().SetPosition(Off(b));
        Step();
    }
    // Reads the paid amount back from the store, not from the live blocker. It gives -1 when no
    // record is stored, which cannot be mistaken for a blocker with nothing paid.
    static int32_t StoredPaid(size_t blocker) {
        const std::optional<MapSaveData> r = PlayerSave::DeserializeMapSaveData();
        return r ? r->blockerGoldReceived[blocker] : -1;
    }
    // The label shows what is still owed, counted by the coins that have landed: price 50 with 20
    // landed reads 30.
    static std::string Shown(const Blocker& b) { return b.blockerUI->goldRequiredText->GetText(); }

    Counter offers;
};

}  // namespace

// A price and the number of paying routines it should start. The cases 99 and 100 sit on either
// side of the threshold.
struct RoutineCase {
    int32_t price;
    int routines;
};

class BlockerRoutinesTest : public BlockerTest, public ::testing::WithParamInterface<RoutineCase> {};

TEST_P(BlockerRoutinesTest, APriceFromAHundredIsPaidByFiveRoutinesAtOnceBelowByOne) {
    const RoutineCase c = GetParam();
    Blocker& b = Ready(c.price, 1000);
    StepOn(b);
    EXPECT_TRUE(b.isPlayerEntered);
    EXPECT_EQ(b.RunningRoutines(), c.routines);
    // Taken after StepOn, so coins already paid in the entering frame don't count. Over the next
    // four frames a price of 100 takes 4 * 5 = 20 coins and a price of 99 takes 4.
    const int32_t before = PlayerSave::Gold();
    Step(4);
    EXPECT_EQ(before - PlayerSave::Gold(), 4 * c.routines) << "a coin per routine and frame";
    // Ready handed out 1000 gold, so whatever has left the purse must be what the blocker
    // received.
    EXPECT_EQ(b.goldReceived, 1000 - PlayerSave::Gold());
    EXPECT_EQ(StoredPaid(0), b.goldReceived) << "every coin is in the record";
    ASSERT_TRUE(StepUntil([&] { return b.GoldRemain() == 0; }, 5.0f));
    EXPECT_EQ(PlayerSave::Gold(), 1000 - c.price) << "never a coin past the price";
    // One more frame lets the routines notice that nothing remains and end.
    Step();
    EXPECT_EQ(b.RunningRoutines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Prices, BlockerRoutinesTest, ::testing::Values(RoutineCase{99, 1}, RoutineCase{100, 5}),
                         [](const ::testing::TestParamInfo<RoutineCase>& p) { return "Price" + std::to_string(p.param.price); });

// The gold is less than the price of 50 in each case, so payment runs dry; offered is how many
// bonus-gold popups are expected.
struct OutOfGoldCase {
    const char* name;
    int32_t gold;
    bool inLevel;
    int offered;
};

class BlockerOutOfGoldTest : public BlockerTest, public ::testing::WithParamInterface<OutOfGoldCase> {};

TEST_P(BlockerOutOfGoldTest, RunningOutOfGoldKeepsThePaidPartAndOffersBonusGoldOnlyPastHalfBetweenLevels) {
    const OutOfGoldCase c = GetParam();
    Blocker& b = Ready(50, c.gold);
    // Set before the player steps on, since it decides whether the offer is made. With a price of
    // 50, 20 gold pays 40% and 30 gold pays 60%, so only the second is past half.
    gameplay->IsInGameplay = c.inLevel;
    StepOn(b);
    // Long enough for up to 30 coins at one per frame, as 50 is below the five-routine price, and
    // for the last of them to land on the counter.
    StepSeconds(1.0f);
    EXPECT_EQ(PlayerSave::Gold(), 0);
    EXPECT_EQ(b.goldReceived, c.gold);
    EXPECT_EQ(StoredPaid(0), c.gold);
    EXPECT_EQ(b.RunningRoutines(), 0) << "payment stopped";
    EXPECT_EQ(offers.calls, c.offered);
    EXPECT_EQ(Shown(b), std::to_string(50 - c.gold)) << "every coin landed";
    EXPECT_FALSE(map->room[1]->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockerOutOfGoldTest,
                         ::testing::Values(OutOfGoldCase{"LessThanHalfPaid", 20, false, 0},
                                           OutOfGoldCase{"HalfPaidBetweenLevels", 30, false, 1},
                                           OutOfGoldCase{"HalfPaidDuringALevel", 30, true, 0}),
                         [](const ::testing::TestParamInfo<OutOfGoldCase>& p) { return std::string(p.param.name); });

TEST_F(BlockerTest, SteppingOffStopsThePaymentAndSteppingOnResumesFromThePaidPart) {
    Counter in, out;
    Blocker& b = Ready(120, 200);
    b.inTriggerZone.AddListener(engine::Delegate<void()>::Bind(&in, &Counter::Hit));
    b.outTriggerZone.AddListener(engine::Delegate<void()>::Bind(&out, &Counter::Hit));
    StepOn(b);
    // At 120 gold five routines pay, so a few frames take some coins but stay far from the full
    // price, as the two asserts check.
    Step(3);
    StepOff(b);
    const int32_t paid = b.goldReceived;
    ASSERT_GT(paid, 0);
    ASSERT_LT(paid, 120);
    // Payment stops at once, but outTriggerZone waits half a second: 0.3 s is before it, 0.6 s
    // after it.
    StepSeconds(0.3f);
    EXPECT_EQ(out.calls, 0) << "half a second after stepping off";
    StepSeconds(0.3f);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(b.goldReceived, paid);
    EXPECT_EQ(PlayerSave::Gold(), 200 - paid);
    EXPECT_EQ(StoredPaid(0), paid);
    EXPECT_EQ(b.blockerUI->goldReceivedUI, paid) << "the coins in flight landed";
    EXPECT_FLOAT_EQ(b.blockerUI->goldRequiredFill->GetFillAmount(), static_cast<float>(paid) / 120.0f);

    StepOn(b);
    ASSERT_TRUE(StepUntil([&] { return b.GoldRemain() == 0; }, 3.0f));
    // 200 - 120 = 80: the part paid on the first visit is not charged again.
    EXPECT_EQ(PlayerSave::Gold(), 80);
    EXPECT_EQ(in.calls, 2);
}

TEST_F(BlockerTest, TheRoomOpensWhenTheLastCoinLandsEvenAfterThePlayerSteppedOff) {
    // Gold equals the price, so the purse empties with the very coin that completes the payment.
    Blocker& b = Ready(40, 40);
    StepOn(b);
    // GoldRemain drops when a coin is taken, while goldReceivedUI rises when it lands. The room
    // and its stored unlock wait for the second, so both are still closed here.
    ASSERT_TRUE(StepUntil([&] { return b.GoldRemain() == 0; }, 3.0f));
    StepOff(b);
    EXPECT_LT(b.blockerUI->goldReceivedUI, 40) << "the last coins are still flying";
    EXPECT_FALSE(map->room[1]->ActiveSelf());
    EXPECT_FALSE(PlayerSave::DeserializeMapSaveData()->roomSaveDatas[1].isUnlocked);
    ASSERT_TRUE(StepUntil([&] { return map->room[1]->ActiveSelf(); }, 1.0f));
    EXPECT_EQ(b.blockerUI->goldReceivedUI, 40);
    EXPECT_EQ(Shown(b), "0");
    EXPECT_TRUE(PlayerSave::DeserializeMapSaveData()->roomSaveDatas[1].isUnlocked);
    ASSERT_TRUE(StepUntil([&] { return !b.GetGameObject().ActiveSelf(); }, 1.0f)) << "it shrinks away";
    EXPECT_EQ(PlayerSave::Gold(), 0);
}

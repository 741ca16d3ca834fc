/*
 * Follows gold and diamond pieces from the drop, through landing and flying to the player, to the
 * stored total and the counters that show it. A landed piece waits in the collector's list until
 * the player is in reach or the end-of-level sweep calls it in; on arrival it goes back to its
 * pool and banks one unit. Observer events start the sweep, reset the level's count and refresh
 * the counter. The collector comes with the map, so BuildMap must run before its instance is used.
 */
#include "MapWorld.h"
#include "base/CollectibleCollector.h"
#include "base/CollectibleDrop.h"
#include "base/CollectibleMagnet.h"
#include "base/GoldTextCount.h"
#include "base/UITextCountAnimation.h"
#include "base/ZombieCollectibleDrop.h"
#include "combat/PlayerPrefab.h"
#include "combat/PlayerSkin.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "foundation/ObjectPooler.h"

using map_test::MapWorld;

namespace {

// Keeps the payload of each GoldChange in order, so a test can check how many were raised as well
// as their values.
struct CurrencyLog {
    std::vector<int32_t> gold;
    void OnGold(EventData data) { gold.push_back(Payload<EventID::GoldChange>(data)); }
};

class CollectibleTest : public MapWorld {
protected:
    static constexpr glm::vec3 HOME{0, 0, -9};  // the player start

    void SetUp() override {
        MapWorld::SetUp();
        StoreRecord();
        BuildMap();
        AddPlayer(HOME);
        collector = CollectibleCollector::Instance();
        // These counts are static and outlive a test, so each one starts them from zero.
        CollectibleCollector::CollectedGoldThisLevel = 0;
        CollectibleCollector::CollectedDiamondThisLevel = 0;
        Observer::Instance().AddObserver(EventID::GoldChange, CallbackObserverParam::Bind(&log, &CurrencyLog::OnGold));
    }

    // One gold piece dropped straight down at `at`.
    CollectibleMagnet* DropGoldAt(glm::vec3 at) {
        // Active lists pieces in the pool's order, so back() is the new piece as long as the pool
        // hands them out in that order.
        engine::GameObject* o = engine::GameObject::Create("dropper");
        o->GetTransform().SetPosition(at);
        auto* drop = o->AddComponent<CollectibleDrop>();
        drop->GoldsDropAmount = 1;
        drop->DropGold();
        return Active(ObjectPoolType::Gold).back();
    }

    // A collected piece goes inactive and stays in the pool, so the active ones are those still
    // lying or flying.
    std::vector<CollectibleMagnet*> Active(int32_t pool) const {
        std::vector<CollectibleMagnet*> out;
        for (const auto& o : ObjectPooler::Instance()->GetAllPooledObjects(pool))
            if (o->ActiveSelf()) out.push_back(o->GetComponent<CollectibleMagnet>());
        return out;
    }

    CollectibleCollector* collector = nullptr;
    CurrencyLog log;
};

}  // namespace

TEST_F(CollectibleTest, APieceThatLandsInReachFliesInAndBanksOneUnit) {
    CollectibleMagnet* near = DropGoldAt(HOME + glm::vec3(1.2f, 0, 0));
    CollectibleMagnet* far = DropGoldAt(HOME + glm::vec3(1.3f, 0, 0));
    // Six frames in, both pieces are still hopping. They join collectibleList only once they land,
    // so the collector cannot pull them in before that.
    Step(6);
    EXPECT_FALSE(near->isMoving) << "not while it hops";
    EXPECT_TRUE(collector->collectibleList.empty());
    StepSeconds(0.15f);
    EXPECT_TRUE(near->isMoving) << "landed 1.2 away: the next frame it flies";
    EXPECT_EQ(near->moveSpeed, collector->collectibleMoveSpeed);
    EXPECT_FALSE(far->isMoving) << "1.3 away it waits";
    ASSERT_TRUE(StepUntil([&] { return !near->GetGameObject().ActiveSelf(); }, 1.0f)) << "back in its pool";
    EXPECT_EQ(PlayerSave::Gold(), 1);
    EXPECT_EQ(log.gold, (std::vector<int32_t>{1}));
    EXPECT_EQ(CollectibleCollector::CollectedGoldThisLevel, 1);
    // The collected piece has left the list and only the far one waits. Moving the player 1.3
    // along x puts him right on it.
    ASSERT_EQ(collector->collectibleList.size(), 1u);
    EXPECT_EQ(collector->collectibleList[0].Get(), far);
    player->GetTransform().SetPosition(HOME + glm::vec3(1.3f, 0, 0));
    Step();
    EXPECT_TRUE(far->isMoving) << "the player came nearer";
}

TEST_F(CollectibleTest, TheSweepAfterTheWaveCallsEveryPieceInEvenWhilePaused) {
    // Even the nearest piece, 4 across and 3 up, lands 5 away from the player, so none is picked
    // up before the sweep.
    for (float x : {-6.0f, 4.0f, 8.0f}) DropGoldAt(HOME + glm::vec3(x, 0, 3));
    StepSeconds(0.3f);
    ASSERT_EQ(collector->collectibleList.size(), 3u);
    Raise<EventID::EndGameLevel>();
    // With the scale at 0 only a real-time delay can run out; 2.4 s and 2.6 s lie on either side
    // of it.
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(2.4f);
    for (CollectibleMagnet* m : Active(ObjectPoolType::Gold)) EXPECT_FALSE(m->isMoving);
    StepSeconds(0.2f);
    EXPECT_TRUE(collector->collectAll);
    for (CollectibleMagnet* m : Active(ObjectPoolType::Gold)) {
        EXPECT_TRUE(m->isMoving) << "however far";
        // The sweep has its own speed, separate from collectibleMoveSpeed used for ordinary
        // pick-ups.
        EXPECT_EQ(m->moveSpeed, collector->collectibleEndLevelMS);
    }
    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(StepUntil([&] { return Active(ObjectPoolType::Gold).empty(); }, 5.0f));
    EXPECT_EQ(PlayerSave::Gold(), 3);

    // A new level ends the sweep and clears the level's count; otherwise pieces dropped in the
    // next wave would fly in from any distance.
    Raise<EventID::StartGameLevel>();
    EXPECT_FALSE(collector->collectAll);
    EXPECT_EQ(CollectibleCollector::CollectedGoldThisLevel, 0);
}

TEST_F(CollectibleTest, AKilledZombieDropsItsKindsCurrencyWhereItFell) {
    const glm::vec3 at{3, 0, -6};
    Zombie* z = map->zombieSpawner->SpawnZombieAt(2, at, nullptr);  // the exploder: gold and a diamond
    Step();
    const ZombieData& data = *z->zombieData;
    // The spot is noted before the kill. The pieces drop inside SetDeath, so they are counted
    // right after it without a frame in between.
    const glm::vec3 fell = z->GetTransform().Position();
    z->health->SetDeath();
    const auto gold = Active(ObjectPoolType::Gold);
    const auto diamonds = Active(ObjectPoolType::Diamond);
    EXPECT_EQ(gold.size(), size_t(data.goldDropPerUnit[0]));
    EXPECT_EQ(diamonds.size(), size_t(data.diamondDropPerUnit));
    StepSeconds(0.3f);
    // By now the hop is over. The zombie stood about 4.2 from the player, beyond the pick-up
    // reach, so its pieces lie where they landed; height is dropped to measure the spread along
    // the ground.
    for (CollectibleMagnet* m : gold) {
        glm::vec3 d = m->GetTransform().Position() - fell;
        d.y = 0;
        EXPECT_LE(glm::length(d), data.randomSpreadRange + 1e-4f) << "within the spread";
    }
}

TEST_F(CollectibleTest, TheEndOfLevelBonusDropsDiamondsByTheLevelsEntry) {
    Zombie* last = map->zombieSpawner->SpawnZombieAt(0, {5, 0, -5}, nullptr);
    Step();
    // The bonus falls where the last zombie died, so one has to die before EndGameLevel is raised.
    last->health->SetDeath();
    struct Case {
        int level;
        size_t diamonds;
    };
    const auto& table = db->currencyBonusData.diamondBonusEachLevel;
    ASSERT_EQ(table.size(), 30u);
    // The table has 30 entries, 0 to 29. Level 5 reads entry 5, while level 40 lies past the end
    // and gets 3 diamonds.
    for (const Case c : {Case{5, size_t(table[5])}, Case{40, 3u}}) {
        // Pieces from the previous case are still lying about, so only the increase is compared.
        const size_t before = Active(ObjectPoolType::Diamond).size();
        PlayerSave::SetCurrentGameLevel(c.level);
        Raise<EventID::EndGameLevel>();
        EXPECT_EQ(Active(ObjectPoolType::Diamond).size() - before, c.diamonds) << "level " << c.level;
    }
    StepSeconds(0.3f);
    for (CollectibleMagnet* m : Active(ObjectPoolType::Diamond)) {
        glm::vec3 d = m->GetTransform().Position() - last->GetTransform().Position();
        d.y = 0;
        EXPECT_LE(glm::length(d), 0.3f + 1e-4f) << "where the last zombie fell";
    }
}

TEST_F(CollectibleTest, ACounterRollsToItsTargetOnRealTime) {
    engine::GameObject* o = engine::GameObject::Create("Counter");
    auto* text = o->AddComponent<engine::Text>();
    auto* counter = o->AddComponent<UITextCountAnimation>();
    counter->SetTargetValue(100, true);
    EXPECT_EQ(text->GetText(), "100") << "forced: at once";
    counter->SetTargetValue(250, false);
    // Stopping game time shows that the roll runs on real time, so a counter still moves while the
    // game is paused.
    engine::Time::SetTimeScale(0.0f);
    std::vector<int32_t> shown;
    // The value after 21 frames must lie between 100 and 250, and by frame 61 the roll must have
    // ended exactly on the target.
    for (int i = 0; i < 61; ++i) {
        Step();
        shown.push_back(counter->currentValue);
    }
    EXPECT_GT(shown[20], 100);
    EXPECT_LT(shown[20], 250) << "whole values on the way";
    EXPECT_EQ(text->GetText(), "250");
    EXPECT_EQ(shown.back(), 250);

    // Ten frames leave the roll unfinished. Disabling the object must jump the text to the target,
    // or it would keep showing a half-way amount.
    counter->SetTargetValue(1000, false);
    Step(10);
    o->SetActive(false);
    EXPECT_EQ(text->GetText(), "1,000") << "disabled mid-roll, it shows the target";
}

TEST_F(CollectibleTest, CountersGroupThousandsWithCommas) {
    struct Case {
        int32_t value;
        bool separator;
        const char* text;
    };
    // 999 and 1000 are the two sides of the first comma, 1234567 needs two, and -1500 keeps its
    // sign outside the grouping.
    for (const Case c : {Case{0, true, "0"}, Case{999, true, "999"}, Case{1000, true, "1,000"},
                         Case{1234567, true, "1,234,567"}, Case{-1500, true, "-1,500"}, Case{1000, false, "1000"}})
        EXPECT_EQ(UITextCountAnimation::Format(c.value, c.separator), c.text) << c.value;
}

TEST_F(CollectibleTest, TheGoldCounterShowsTheStoredTotal) {
    PlayerSave::SetGold(1200);
    engine::GameObject* o = engine::GameObject::Create("Gold");
    auto* text = o->AddComponent<engine::Text>();
    o->AddComponent<GoldTextCount>();
    Step();
    EXPECT_EQ(text->GetText(), "1,200");
    PlayerSave::SetGold(1300);
    // The payload of 5 differs from the stored 1300 on purpose: the event only tells the counter
    // to read the store again.
    Raise<EventID::GoldChange>(5);  // a stray total: the store is what counts
    StepSeconds(1.1f);
    EXPECT_EQ(text->GetText(), "1,300");
}

// With the scene's player: pieces fly to it, and its skin's gold bonus reads what was collected.
class CollectiblePlayerTest : public MapWorld {};

TEST_F(CollectiblePlayerTest, TheSkinReadsTheGoldCollectedThisLevel) {
    StoreRecord();
    PlayerSave::InitDefault();
    // The player is created before the map here, so its skin is already in the scene when the
    // collector starts and binds to it.
    engine::GameObject* p = engine::Instantiate(PlayerPrefab::Make(), {0, 0, -9}, glm::quat(1, 0, 0, 0));
    BuildMap();
    auto* drop = engine::GameObject::Create("dropper")->AddComponent<CollectibleDrop>();
    // Half a metre from the player is within reach, so both pieces fly in without him moving.
    drop->GetTransform().SetPosition({0.5f, 0, -9});
    drop->GoldsDropAmount = 2;
    // Raised before the drop, because the start of a level sets the collected count to zero.
    Raise<EventID::StartGameLevel>();
    drop->DropGold();
    StepSeconds(1.5f);
    EXPECT_EQ(PlayerSave::Gold(), 2);
    PlayerSkin* skin = p->GetComponent<PlayerSkin>();
    ASSERT_NE(skin, nullptr);
    ASSERT_TRUE(static_cast<bool>(skin->collectedGoldThisLevel)) << "bound when the collector starts";
    EXPECT_EQ(skin->collectedGoldThisLevel(), 2);
}

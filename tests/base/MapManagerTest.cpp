/*
 * Checks how the map manager turns a saved record into a live map and writes changes back. Each
 * test stores a record, or raw text, before building the map, then inspects rooms, blockers,
 * guards, traps, chests and the mended record, or invokes an object's event and reads the save
 * again. Warnings are captured around the build, since a record that does not fit must be
 * reported. Further tests follow the timed opening of a room and count navigation bakes, which run
 * at the end of a frame.
 */
#include <optional>

#include "MapWorld.h"
#include "base/Blocker.h"
#include "base/Chest.h"
#include "base/GuardController.h"
#include "base/Trap.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/store/Prefs.h"
#include "foundation/PrefKeys.h"

using map_test::MapWorld;

namespace {

class MapManagerTest : public MapWorld {
protected:
    // Translates the spawnable barriers into their indices in barrierListEvent. The ids keep the
    // order of the spawnable list, so comparing with {0, 1, 2, 3} checks order as well as
    // membership.
    static std::vector<int> SpawnableIds(const MapManager& m) {
        std::vector<int> ids;
        for (const auto& b : m.barrierListSpawnable)
            for (size_t i = 0; i < m.barrierListEvent.size(); ++i)
                if (m.barrierListEvent[i]->GetGameObject().GetComponent<Barrier>() == b.Get())
                    ids.push_back(static_cast<int>(i));
        return ids;
    }
    // Reads the save itself instead of the map's copy in memory, so these checks pass only for
    // what was actually written. With no readable record it returns an empty one.
    static MapSaveData Stored() {
        std::optional<MapSaveData> r = PlayerSave::DeserializeMapSaveData();
        return r ? *r : MapSaveData{};
    }
};

struct GoldLog {
    std::vector<int32_t> totals;
    void OnGold(EventData data) { totals.push_back(Payload<EventID::GoldChange>(data)); }
};

}  // namespace

TEST_F(MapManagerTest, AppliesTheStoredRecordBeforeAnythingStarts) {
    // Room 2 bought, room 1 not: room 2's blocker goes, room 1's stays with its partial payment.
    StoreRecord([](MapSaveData& r) {
        r.roomSaveDatas[2].isUnlocked = true;
        // Blocker i opens room i + 1, so the three sums belong to rooms 1, 2 and 3. The 50 is less
        // than blocker 1's price of 120, yet room 2 is stored as open, and the open room wins.
        r.blockerGoldReceived = {7, 50, 9};
        r.guardSaveDatas[1].level = 3;
        r.trapSaveDatas[1].isUnlocked = true;
        r.chestSaveDatas[0].isOpened = true;
    });
    // The capture has to exist before the map is built, because the record is checked during the
    // build.
    engine::Log::Capture log;
    BuildMap();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "a record that fits is applied silently";
    EXPECT_TRUE(map->room[0]->ActiveSelf());
    EXPECT_FALSE(map->room[1]->ActiveSelf());
    EXPECT_TRUE(map->room[2]->ActiveSelf());
    EXPECT_FALSE(map->room[3]->ActiveSelf());
    EXPECT_TRUE(map->blocker[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(map->blocker[1]->GetGameObject().ActiveSelf()) << "its room is open";
    EXPECT_EQ(map->blocker[0]->goldReceived, 7);
    EXPECT_EQ(map->blocker[1]->goldReceived, 0) << "a blocker whose room is open keeps no gold state";
    EXPECT_EQ(map->blocker[2]->goldReceived, 9);
    EXPECT_EQ(SpawnableIds(*map), (std::vector<int>{0, 1, 2, 4})) << "room 1's barrier 3 is closed with its room";
    EXPECT_EQ(map->guard[0]->level, 0) << "an entry of 0 leaves the guard as authored";
    EXPECT_EQ(map->guard[1]->level, 3);
    EXPECT_FALSE(map->trap[0]->isUnlocked);
    EXPECT_TRUE(map->trap[1]->isUnlocked);
    EXPECT_TRUE(map->chest[0]->isOpened);
    EXPECT_FALSE(map->chest[1]->isOpened);
    EXPECT_TRUE(E().GetSubsystem<engine::Navigation>().HasNavMesh()) << "baked at the end of the first frame";
    // Opening room 2 from the record adds no bake of its own: the finished map is baked once.
    EXPECT_EQ(map->RebuildCount(), 1);
}

TEST_F(MapManagerTest, RegistersItselfAndTheMapStateWhileItLives) {
    StoreRecord([](MapSaveData& r) { r.roomSaveDatas[2].isUnlocked = true; });
    BuildMap();
    EXPECT_EQ(Tamsk::Utilities::MapManager(), map);
    EXPECT_EQ(Tamsk::Utilities::MapId(), 0);
    EXPECT_TRUE(Tamsk::Utilities::IsInventoryBtnActive()) << "the third room is active";
    // The checks on the cleared state wait for a frame, so that the destroyed map has gone by
    // then.
    engine::Destroy(mapRoot);
    Step();
    EXPECT_EQ(Tamsk::Utilities::MapManager(), nullptr);
    EXPECT_FALSE(Tamsk::Utilities::IsInventoryBtnActive()) << "the hook went with the map";
}

// A stored record that does not fit the map is mended and logged once; nothing crashes.
TEST_F(MapManagerTest, MendsARecordThatDoesNotFitTheMap) {
    // Each case edits the record to be stored, describes the mended result as an edit of the
    // defaults, and names a fragment that must occur in the warning.
    struct Case {
        const char* name;
        std::function<void(MapSaveData&)> stored;
        std::function<void(MapSaveData&)> expected;  // applied to the defaults
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"more rooms than the map", [](MapSaveData& r) { r.roomSaveDatas.push_back({true}); }, [](MapSaveData&) {},
         "roomSaveDatas has 5 entries for 4 rooms: the extra ones are ignored"},
        {"more blockers, guards, traps and chests",
         [](MapSaveData& r) {
             // Four lists are too long at once, but a single warning is expected. The fragment
             // looked for is the one about chests, so that message has to carry every list's
             // problem together.
             r.blockerGoldReceived.push_back(5);
             r.guardSaveDatas.push_back({2});
             r.trapSaveDatas.push_back({true});
             r.chestSaveDatas.push_back({true});
         },
         [](MapSaveData&) {}, "chestSaveDatas has 3 entries for 2 chests"},
        {"missing entries",
         [](MapSaveData& r) {
             // Entries that are present survive and the rest are filled in: rooms 0 and 1 are kept
             // while 2 and 3 take their defaults, and the gold {3} becomes {3, 0, 0}.
             r.roomSaveDatas.resize(2);
             r.roomSaveDatas[1].isUnlocked = true;
             r.guardSaveDatas.clear();
             r.blockerGoldReceived = {3};
         },
         [](MapSaveData& r) {
             r.roomSaveDatas[1].isUnlocked = true;
             r.blockerGoldReceived = {3, 0, 0};
         },
         "guardSaveDatas has 0 entries for 2 guards: the missing ones take the defaults"},
        {"a negative guard level", [](MapSaveData& r) { r.guardSaveDatas[1].level = -4; }, [](MapSaveData&) {},
         "guardSaveDatas[1].level is -4: set to 0"},
        {"an absurd guard level", [](MapSaveData& r) { r.guardSaveDatas[0].level = 99; },
         [](MapSaveData& r) { r.guardSaveDatas[0].level = 3; }, "above the cap 3"},
        {"negative gold", [](MapSaveData& r) { r.blockerGoldReceived[2] = -10; }, [](MapSaveData&) {},
         "blockerGoldReceived[2] is -10: set to 0"},
        {"gold beyond the price", [](MapSaveData& r) { r.blockerGoldReceived[1] = 500; },
         [](MapSaveData& r) {
             // 500 is cut to the price of 120, and a price paid in full opens the room behind the
             // blocker, so one wrong number changes two parts of the record.
             r.blockerGoldReceived[1] = 120;
             r.roomSaveDatas[2].isUnlocked = true;
         },
         "blockerGoldReceived[1] is 500, above the price 120"},
        {"the whole price paid, the room never opened", [](MapSaveData& r) { r.blockerGoldReceived[0] = 40; },
         [](MapSaveData& r) {
             // 40 is exactly the price, so the sum stays as it is. The room must still open, since
             // a blocker with nothing left to pay could not open it by a further coin.
             r.blockerGoldReceived[0] = 40;
             r.roomSaveDatas[1].isUnlocked = true;
         },
         "pays the whole price of 40 but room 1 is closed: the room opens"},
        {"the first room closed", [](MapSaveData& r) { r.roomSaveDatas[0].isUnlocked = false; }, [](MapSaveData&) {},
         "no blocker opens room 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRecord(c.stored);
        engine::Log::Capture log;
        BuildMap();
        // The expectation starts from a fresh copy of the defaults in every pass, so one case's
        // edits do not leak into the next.
        MapSaveData expected = db->mapData.defaultMapSaveData[0];
        c.expected(expected);
        EXPECT_EQ(map->mapSaveData, expected);
        // One warning per build, however many entries were mended. The assertion also guarantees
        // an entry for the message below, which reads the first one.
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged)) << log.Entries().front().text;
        for (size_t i = 0; i < map->room.size(); ++i)
            EXPECT_EQ(map->room[i]->ActiveSelf(), expected.roomSaveDatas[i].isUnlocked) << "room " << i;
        // The map is destroyed and a frame stepped before the next case, so the old map is gone
        // when another is built.
        engine::Destroy(mapRoot);
        Step();
    }
}

TEST_F(MapManagerTest, AStoredTextThatIsNoRecordIsKeptUntilTheNextChange) {
    // The text is written straight to the preference key, because StoreRecord would produce a
    // readable record. Building the map must not overwrite it: the defaults are used in memory
    // alone.
    engine::Prefs::SetString(PrefKeys::KEY_MAP_SAVE_DATA, "{not a record");
    engine::Log::Capture log;
    BuildMap();
    EXPECT_EQ(map->mapSaveData, db->mapData.defaultMapSaveData[0]) << "the environment's defaults";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "starts from its defaults"));
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::KEY_MAP_SAVE_DATA), "{not a record");
}

TEST_F(MapManagerTest, EveryCoinPaidIntoABlockerIsRecordedAndTaken) {
    StoreRecord();
    BuildMap();
    PlayerSave::SetGold(10);
    GoldLog gold;
    Observer::Instance().AddObserver(EventID::GoldChange, CallbackObserverParam::Bind(&gold, &GoldLog::OnGold));
    Blocker& b = *map->blocker[1];
    // The blocker's event is invoked directly, once per coin. Each call takes one gold, so 10 runs
    // down through 9, 8 and 7, and each GoldChange carries the new total, not the amount taken.
    for (int i = 0; i < 3; ++i) b.onGoldUnlockRoomChange.Invoke(b);
    EXPECT_EQ(PlayerSave::Gold(), 7);
    EXPECT_EQ(gold.totals, (std::vector<int32_t>{9, 8, 7}));
    EXPECT_EQ(Stored().blockerGoldReceived, (std::vector<int32_t>{0, 3, 0})) << "written at every coin";
}

TEST_F(MapManagerTest, AFullyCountedBlockerOpensItsRoomAfterTheSequence) {
    StoreRecord();
    BuildMap();
    // Taken after the build, so the map's first bake is already included and the later comparison
    // sees just what opening the room adds.
    const uint32_t bakes = Bakes();
    Blocker& b = *map->blocker[0];
    b.onUnlockedRoom.Invoke(b);
    EXPECT_TRUE(Stored().roomSaveDatas[1].isUnlocked) << "the record is written at once";
    engine::GameObject& room = *map->room[1];
    EXPECT_TRUE(room.ActiveSelf());
    EXPECT_EQ(room.GetTransform().LocalScale(), glm::vec3(0.0f)) << "it grows in";
    // Barrier 3 belongs to room 1 and is held back while the room grows, although the room is
    // already active and recorded as open.
    EXPECT_EQ(SpawnableIds(*map), (std::vector<int>{0, 1, 2}));
    // At 0.3 s the sequence is still running; at 0.5 s in total it has ended, with the blocker
    // gone, the room at full size, barrier 3 spawnable and one more bake done.
    StepSeconds(0.3f);
    EXPECT_TRUE(b.GetGameObject().ActiveSelf()) << "the blocker still shrinks";
    EXPECT_EQ(Bakes(), bakes);
    StepSeconds(0.2f);
    EXPECT_FALSE(b.GetGameObject().ActiveSelf());
    EXPECT_NEAR(room.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(SpawnableIds(*map), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Bakes(), bakes + 1) << "the doorway is walkable now";
}

TEST_F(MapManagerTest, GuardTrapAndChestChangesAreWrittenAtOnce) {
    StoreRecord();
    BuildMap();
    GuardController& g = *map->guard[1];
    // The level is set before the event is invoked, because the handler records what the guard
    // holds at that moment. For the trap and the chest the event alone is enough to record them as
    // unlocked or opened.
    g.level = 2;
    g.updateData.Invoke(g);
    EXPECT_EQ(Stored().guardSaveDatas[1].level, 2);
    map->trap[0]->updateData.Invoke(*map->trap[0]);
    EXPECT_TRUE(Stored().trapSaveDatas[0].isUnlocked);
    map->chest[1]->onOpen.Invoke(*map->chest[1]);
    EXPECT_TRUE(Stored().chestSaveDatas[1].isOpened);
    EXPECT_FALSE(Stored().chestSaveDatas[0].isOpened);
}

TEST_F(MapManagerTest, RebuildsAtTheEndOfTheFrameOncePerRequest) {
    StoreRecord();
    BuildMap();
    const uint32_t bakes = Bakes();
    map->RebuildNavigation();
    map->RebuildNavigation();
    EXPECT_EQ(Bakes(), bakes) << "nothing before the frame ends";
    Step();
    EXPECT_EQ(Bakes(), bakes + 2) << "two requests in one frame, two bakes at its end";

    // What asks for one: a barrier's death, a repair, the repair of all.
    BarrierById(0)->health->SetDeath();
    // Each of these two events asks for one bake. With the barrier's death that makes three, so
    // the total since the build goes from 2 to 5.
    Raise<EventID::RebuildBarrier>();
    Raise<EventID::RebuildAllBarrier>();
    Step();
    EXPECT_EQ(Bakes(), bakes + 5);
    // RebuildCount also includes the first bake of the build: 1 + 2 + 3 = 6, where the difference
    // above is 5.
    EXPECT_EQ(map->RebuildCount(), 6);
}

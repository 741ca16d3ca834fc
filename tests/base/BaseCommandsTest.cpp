/*
 * Sends console command lines to a map built in the scene and checks the JSON that comes back: the
 * state of rooms, blockers, barriers and spawner, and the debug spawning of zombies. Run parses
 * every answer, so text that is not valid JSON throws and fails the test. A test that needs a map
 * stores a record first and then calls BuildMap, because the expected room and blocker values come
 * from that record.
 */
#include <nlohmann/json.hpp>

#include "MapWorld.h"
#include "base/BaseCommands.h"
#include "console/Console.h"

using map_test::MapWorld;
using json = nlohmann::json;

namespace {

class BaseCommandsTest : public MapWorld {
protected:
    // Builds no map here: the first test relies on that, and the others call BuildMap themselves.
    void SetUp() override {
        MapWorld::SetUp();
        holdout::RegisterBaseCommands(console);
    }
    json Run(const std::string& line) { return json::parse(console.Execute(line)); }
    holdout::Console console;
};

}  // namespace

TEST_F(BaseCommandsTest, WithoutAMapEveryAnswerSaysSo) {
    for (const char* line : {"map", "map rooms", "map barriers", "spawn walker 0 0"}) {
        json r = Run(line);
        EXPECT_FALSE(r["ok"].get<bool>()) << line;
        EXPECT_EQ(r["error"], "no map in the scene") << line;
    }
}

TEST_F(BaseCommandsTest, AnswersTheRoomsBlockersBarriersAndTheWave) {
    // Blocker 1 has taken 30 of its 120 gold, hence the 30 in paid, counted and goldReceived
    // below; room 1 being unlocked is why blocker 0 reads open and inactive.
    StoreRecord([](MapSaveData& r) {
        r.roomSaveDatas[1].isUnlocked = true;
        r.blockerGoldReceived[1] = 30;
    });
    BuildMap();
    json m = Run("map");
    ASSERT_TRUE(m["ok"].get<bool>()) << m;
    EXPECT_EQ(m["id"], 0);
    EXPECT_EQ(m["rooms"], json::parse(R"([{"id":0,"open":true},{"id":1,"open":true},{"id":2,"open":false},
                                          {"id":3,"open":false}])"));
    EXPECT_EQ(m["blockers"][1], json::parse(R"({"id":1,"x":5.0,"z":-2.0,"price":120,"paid":30,"counted":30,
                                                  "open":false,"playerOn":false,"goldReceived":30,"nextRoom":2,
                                                  "active":true})"));
    EXPECT_FALSE(m["blockers"][0]["active"].get<bool>());
    EXPECT_TRUE(m["blockers"][0]["open"].get<bool>());
    EXPECT_EQ(Run("map blockers")["blockers"], m["blockers"]);
    ASSERT_EQ(m["barriers"].size(), 6u);
    const json& b3 = m["barriers"][3];
    EXPECT_EQ(b3["room"], "Room1");
    EXPECT_FLOAT_EQ(b3["x"].get<float>(), -10.0f);
    EXPECT_FLOAT_EQ(b3["z"].get<float>(), 3.0f);
    EXPECT_EQ(b3["hp"], b3["maxHp"]);
    EXPECT_FALSE(b3["broken"].get<bool>());
    EXPECT_TRUE(b3["spawnable"].get<bool>()) << "its room is open";
    EXPECT_FALSE(m["barriers"][5]["spawnable"].get<bool>());
    EXPECT_EQ(Run("map spawner")["spawner"]["running"], false);

    BarrierById(0)->health->SetDeath();
    EXPECT_TRUE(Run("map barriers")["barriers"][0]["broken"].get<bool>());
}

TEST_F(BaseCommandsTest, SpawnsADebugZombieByNameOrIndex) {
    StoreRecord();
    BuildMap();
    json r = Run("spawn Runner 2 -6");
    ASSERT_TRUE(r["ok"].get<bool>()) << r;
    EXPECT_EQ(r["kind"], "Runner");
    EXPECT_EQ(r["barrier"], nullptr);
    EXPECT_EQ(r["active"], 1) << "counted alive, so its death keeps the count even";
    // The optional fourth argument is a barrier id. Left out, as for the runner above, the
    // answer's barrier is null.
    r = Run("spawn 2 -14 -9 0");
    ASSERT_TRUE(r["ok"].get<bool>()) << r;
    EXPECT_EQ(r["kind"], "Exploder");
    EXPECT_EQ(r["barrier"], 0);
    EXPECT_EQ(Run("spawn dragon 0 0")["error"], "no zombie kind \"dragon\" (kinds: walker|runner|exploder or 0..2)");
    EXPECT_EQ(Run("spawn 7 0 0")["error"], "no zombie kind \"7\" (kinds: walker|runner|exploder or 0..2)");
    // Six barriers means ids 0 to 5, so 9 is refused.
    EXPECT_EQ(Run("spawn walker 0 0 9")["error"], "no barrier 9 (the map has 6)");
}

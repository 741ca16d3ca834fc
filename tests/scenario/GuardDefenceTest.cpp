// The bought defences of environment 0 as a player meets them: a guard hired at his stand and
// levelled at his post's station, a trap bought at its stand and upgraded at the defence
// station; both keep what was bought across restarts and do their work in a real level where
// the player's gun never reaches.
#include <cmath>
#include <string>

#include "ScenarioWorld.h"

using namespace scenario;

namespace {

// Across the room from the first post, out of the player's rifle range of anything near it.
constexpr float STAND_X = 3.0f, STAND_Z = -3.0f;
// Beside the first post (at -4, -7): in his range, 11 units from the player.
constexpr float ZOMBIE_X = -8.0f, ZOMBIE_Z = -4.0f;

class GuardDefenceTest : public ScenarioWorld {
protected:
    // A first start stores the environment's record; the guard is put in it as a purchase would.
    void HireFirstGuardInTheRecord() {
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(LoadMain());
        Json record = Json::parse(Run("pref get map_save_data")["text"].get<std::string>());
        record["guardSaveDatas"][0]["level"] = 1;
        Run("pref set map_save_data " + Quoted(record.dump()) + " text");
        Close();
    }
    // Walks onto the stand under `post` (a path from the map root), waits for its popup and taps
    // its price button; the gold it took.
    int BuyAtStand(const std::string& post, float x, float z) {
        const std::string popup = "Map0/Room0/" + post + "/Stand/PopUp";
        Run("walkto " + std::to_string(x) + " " + std::to_string(z));
        EXPECT_TRUE(StepUntil([&] { return Run("find " + popup)["active"].get<bool>(); }, 2.0f)) << post;
        StepSeconds(0.5f);  // the pop-in ends
        const int gold = Run("game")["gold"].get<int>();
        Run("click UnlockButton");
        StepSeconds(0.5f);  // the stand shrinks away
        return gold - Run("game")["gold"].get<int>();
    }
    Json MapRecord() { return Json::parse(Run("pref get map_save_data")["text"].get<std::string>()); }
    // The zombie hunting the player (the wave's still walk to their barriers), or null.
    Json Hunter() {
        for (const Json& z : Zombies())
            if (z["state"] == "Seeking") return z;
        return nullptr;
    }
};

}  // namespace

TEST_F(GuardDefenceTest, AGuardHiredBeforeTheLevelKillsAZombieThePlayersGunNeverReaches) {
    HireFirstGuardInTheRecord();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    const Json guards = Run("map guards")["guards"];
    ASSERT_EQ(guards.size(), Layout()["guardPosts"].size());
    EXPECT_EQ(guards[0]["level"], 1);
    EXPECT_EQ(guards[0]["shown"], true);
    EXPECT_EQ(guards[1]["level"], 0);
    EXPECT_EQ(guards[1]["shown"], false);

    ASSERT_TRUE(Run("walkto " + std::to_string(STAND_X) + " " + std::to_string(STAND_Z))["arrived"].get<bool>());
    ASSERT_TRUE(Run("play")["inGameplay"].get<bool>());
    ForgetEvents();
    Run("spawn walker " + std::to_string(ZOMBIE_X) + " " + std::to_string(ZOMBIE_Z));
    Run("frames 2");
    ASSERT_FALSE(Hunter().is_null()) << Run("zombie list").dump();

    const float range = Design()["gameDatabase"]["weaponList"][0]["fireRange"].get<float>();
    float nearest = 1e9f;
    const bool died = StepUntil(
        [&] {
            const Json z = Hunter();
            if (z.is_null()) return true;
            const Json p = Run("game")["player"];
            nearest = std::min(nearest, std::hypot(z["x"].get<float>() - p["x"].get<float>(),
                                                   z["z"].get<float>() - p["z"].get<float>()));
            return false;
        },
        10.0f);
    ASSERT_TRUE(died) << "the guard did not kill the zombie: " << Run("map guards").dump();
    EXPECT_GT(nearest, range) << "it never came within the player's reach";
    EXPECT_EQ(Run("weapon")["lastFired"].get<float>(), 0.0f) << "the player's gun never fired";
    EXPECT_GT(Run("map guards")["guards"][0]["lastFired"].get<float>(), 0.0f);
    EXPECT_EQ(Run("map guards")["guards"][1]["lastFired"].get<float>(), 0.0f) << "nobody holds the other post";
    EXPECT_FALSE(EventsNamed("ZombieDead").empty());
    EXPECT_TRUE(InLevel()) << "the wave plays on";
}

TEST_F(GuardDefenceTest, AGuardHiredAtHisStandAndLevelledAtHisStationKeepsEachLevelUpToTheCap) {
    const Json& design = Design()["gameDatabase"]["guardUpgradeData"];
    const Json& post = Layout()["guardPosts"][0];
    const int cap = Design()["mapObjectLevelLimitation"][0]["guardLevel"].get<int>();
    ASSERT_TRUE(Boot());
    Run("pref set gold 5000 int");
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(Run("map guards")["guards"][0]["level"], 0);
    EXPECT_EQ(BuyAtStand("GuardPost0", post["position"][0].get<float>(), post["position"][1].get<float>()),
              design["upgradeCost"][0].get<int>())
        << "the hiring price";
    Json guard = Run("map guards")["guards"][0];
    EXPECT_EQ(guard["level"], 1);
    EXPECT_EQ(guard["shown"], true);
    EXPECT_EQ(Run("map guards")["guards"][1]["level"], 0) << "the other post stays empty";
    EXPECT_FALSE(Run("find Map0/Room0/GuardPost0/Stand")["active"].get<bool>()) << "the stand is gone";

    Close();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(MapRecord()["guardSaveDatas"][0]["level"], 1);
    const Json hired = Run("map guards")["guards"][0];
    EXPECT_EQ(hired["level"], 1);
    EXPECT_EQ(hired["shown"], true);

    WalkOnto("StationGuard0");
    EXPECT_EQ(Upgrade("StationGuard0", "UpgradeGuard0")["price"], design["upgradeCost"][1]);
    Buy("StationGuard0", "UpgradeGuard0");
    StepSeconds(0.5f);  // the guard shrinks and grows into his new level
    guard = Run("map guards")["guards"][0];
    EXPECT_EQ(guard["level"], 2);
    EXPECT_EQ(guard["damage"], static_cast<int>(hired["damage"].get<float>() * 1.2f));
    EXPECT_NEAR(guard["fireRate"].get<double>(), hired["fireRate"].get<double>() * 1.2, 1e-4);
    EXPECT_EQ(MapRecord()["guardSaveDatas"][0]["level"], 2);

    for (int level = 3; level <= cap; ++level) {
        Buy("StationGuard0", "UpgradeGuard0");
        StepSeconds(0.5f);
    }
    EXPECT_EQ(Run("map guards")["guards"][0]["level"], cap);
    EXPECT_FALSE(Station("StationGuard0")["open"].get<bool>()) << "the station closes at the cap";
    const int gold = Run("game")["gold"].get<int>();
    EXPECT_FALSE(Try("click UpgradeGuard0").value("ok", true)) << "nothing left to tap";
    StepSeconds(0.5f);
    EXPECT_EQ(Run("game")["gold"], gold);
    EXPECT_EQ(Run("map guards")["guards"][0]["level"], cap);
    Close();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(MapRecord()["guardSaveDatas"][0]["level"], cap);
    EXPECT_FALSE(Station("StationGuard0")["open"].get<bool>()) << "no station after a restart either";
}

class TrapDefenceTest : public GuardDefenceTest {};

TEST_F(TrapDefenceTest, ATrapBoughtAtItsStandAndUpgradedAtTheStationStrikesAZombieWithTheNewDamage) {
    const Json& traps = Design()["gameDatabase"]["trapData"];
    const Json& place = Layout()["traps"][0]["position"];
    const float trapX = place[0].get<float>(), trapZ = place[1].get<float>();
    ASSERT_TRUE(Boot());
    Run("pref set gold 5000 int");
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(BuyAtStand("Trap0", trapX, trapZ), traps["upgradeCost"][0].get<int>());
    EXPECT_EQ(Run("map traps")["traps"][0]["unlocked"], true);
    EXPECT_EQ(Run("map traps")["traps"][1]["unlocked"], false);
    EXPECT_EQ(MapRecord()["trapSaveDatas"][0]["isUnlocked"], true);

    WalkOnto("StationDefense");
    Buy("StationDefense", "UpgradeTrap");
    const int trapLevel = PrefInt("trap");
    ASSERT_EQ(trapLevel, 1);
    const int damage = traps["damageUpgradeStat"][trapLevel].get<int>();
    const Json onMap = Run("map traps")["traps"];
    for (const Json& t : onMap) EXPECT_EQ(t["damage"], damage) << t.dump();

    // The player waits across the room, out of his rifle's reach of the trap; a zombie comes
    // at him over the plate.
    const float standX = 5.0f, standZ = trapZ;
    ASSERT_TRUE(Run("walkto " + std::to_string(standX) + " " + std::to_string(standZ))["arrived"].get<bool>());
    ASSERT_TRUE(Run("play")["inGameplay"].get<bool>());
    Run("spawn walker " + std::to_string(trapX - 1.3f) + " " + std::to_string(trapZ));
    Run("frames 2");
    Json zombie = Hunter();
    ASSERT_FALSE(zombie.is_null()) << Run("zombie list").dump();
    const int full = zombie["maxHp"].get<int>();
    ASSERT_GT(full, damage) << "a walker outlives one strike";
    const bool struck = StepUntil(
        [&] {
            zombie = Hunter();
            return zombie.is_null() || zombie["hp"].get<int>() < full;
        },
        5.0f);
    ASSERT_TRUE(struck && !zombie.is_null()) << Run("map traps").dump();
    EXPECT_EQ(zombie["hp"].get<int>(), full - damage);
    const float range = Design()["gameDatabase"]["weaponList"][0]["fireRange"].get<float>();
    EXPECT_GT(std::hypot(zombie["x"].get<float>() - standX, zombie["z"].get<float>() - standZ), range);
    EXPECT_EQ(Run("weapon")["lastFired"].get<float>(), 0.0f) << "the player's gun never fired";
    EXPECT_EQ(Run("map traps")["traps"][0]["striking"], true);
}

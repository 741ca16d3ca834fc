// A guard hired in an earlier session (his level in the stored map record) holds his post in
// a real level: the player stands well out of his gun's reach and never fires, and the zombie
// that comes past the post dies.
#include <cmath>
#include <string>

#include "ScenarioWorld.h"

using namespace scenario;

namespace {

// Across the room from the first post, out of the player's rifle range of anything near it.
constexpr float STAND_X = 3.0f, STAND_Z = -3.0f;
// Beside the first post (at -4, -7): in his range, 11 units from the player.
constexpr float ZOMBIE_X = -8.0f, ZOMBIE_Z = -4.0f;

std::string Quoted(const std::string& text) {
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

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

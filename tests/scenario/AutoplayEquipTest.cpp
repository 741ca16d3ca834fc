// The bot and the inventory: once it owns a better weapon than the one in use it equips it
// through the panel's buttons between levels, as a player would, and carries it into the next
// level; with nothing better it leaves the inventory alone.
#include <string>

#include "ScenarioWorld.h"

using namespace scenario;

namespace {

constexpr int SHOTGUN = 1;
constexpr int UNLOCKED = 2;  // WeaponState

class AutoplayEquipTest : public ScenarioWorld {
protected:
    // A player with the third room open, so that the inventory button shows.
    void StartWithInventory() {
        StartAt(0);
        Json record = Json::parse(Run("pref get map_save_data")["text"].get<std::string>());
        record["roomSaveDatas"][2]["isUnlocked"] = true;
        Run("pref set map_save_data " + Quoted(record.dump()) + " text");
        Close();
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(LoadMain());
    }
    Json Weapon(int id) { return Run("inventory")["weapons"][static_cast<size_t>(id)]; }
};

}  // namespace

TEST_F(AutoplayEquipTest, TheBotEquipsABetterOwnedWeaponThroughTheInventoryAndOnlyThen) {
    StartWithInventory();
    ForgetEvents();
    Run("autoplay 1");
    EXPECT_TRUE(Weapon(0)["equipped"].get<bool>()) << "nothing better is owned";
    EXPECT_TRUE(EventsNamed("ChangeWeapon").empty()) << "the inventory was never opened and closed";

    Run("pref set weapon_state_" + std::to_string(SHOTGUN) + " " + std::to_string(UNLOCKED) + " int");
    ForgetEvents();
    Run("autoplay 1");
    const Json shotgun = Weapon(SHOTGUN);
    EXPECT_TRUE(shotgun["equipped"].get<bool>());
    EXPECT_TRUE(shotgun["carried"].get<bool>()) << "the panel was closed, so the player took it";
    EXPECT_FALSE(Run("inventory")["open"].get<bool>());
    EXPECT_FALSE(EventsNamed("ChangeWeapon").empty());
    EXPECT_EQ(Run("game")["player"]["weapon"], Design()["gameDatabase"]["weaponList"][SHOTGUN]["itemName"]);
}

// Scenario tests of the upgrade stations of environment 0: the player walks onto each
// station, taps its buttons as a finger would, and what was bought changes at once; a
// station stops at the environment's cap.
#include <cmath>
#include <string>

#include "ScenarioWorld.h"

namespace scenario {
namespace {

// The helpers read the scene through console commands, so they report what a button shows, not the
// stored progress behind it.
class UpgradeStationsTest : public ScenarioWorld {
protected:
    // How far the button moves sideways over the next frames (the refuse shake).
    double Sway(const std::string& button) {
        // The resting place is sampled here, so call this straight after the click; once the shake
        // is under way, the reference itself would be off.
        const double rest = Run("find " + button)["position"][0].get<double>();
        double most = 0.0;
        for (int i = 0; i < 12; ++i) {
            Run("frames 1");
            // The largest offset to either side is kept, because a shake that has swung back by
            // the last frame would otherwise read as no movement.
            most = std::max(most, std::abs(Run("find " + button)["position"][0].get<double>() - rest));
        }
        return most;
    }
    std::string Price(const std::string& station, const std::string& button) {
        return Run("text Map0/Room0/" + station + "/Upgrades/Group/" + button + "/Price")["text"];
    }
};

}  // namespace

TEST_F(UpgradeStationsTest, EachStationSellsAtATapAndWhatItUpgradesChangesAtOnce) {
    StartAt(0);
    // This one sum has to pay for all six purchases below; nothing tops it up.
    Run("pref set gold 5000 int");
    const Json& design = Design()["gameDatabase"];

    WalkOnto("StationStat");
    Buy("StationStat", "UpgradeHealth");
    // Entry 0 is the value before any purchase, so one purchase from a fresh store lands on entry
    // 1.
    EXPECT_EQ(Run("player")["maximumHealth"], design["playerUpgradeData"]["healthStat"][1]) << "the health bar's top";
    Buy("StationStat", "UpgradeSpeed");
    EXPECT_FLOAT_EQ(Run("player")["moveSpeed"].get<float>(), design["playerUpgradeData"]["speedStat"][1].get<float>());

    WalkOnto("StationGun");
    // Taken before either purchase, as both multipliers are compared with it: one level of each is
    // a factor of 1.15.
    const Json gun = Run("weapon");
    Buy("StationGun", "UpgradeDamage");
    EXPECT_NEAR(Run("weapon")["globalDamage"].get<double>(), gun["globalDamage"].get<double>() * 1.15, 1e-4)
        << "the gun in hand takes the new multiplier at once";
    Buy("StationGun", "UpgradeFireRate");
    EXPECT_NEAR(Run("weapon")["globalFireRate"].get<double>(), gun["globalFireRate"].get<double>() * 1.15, 1e-4);
    EXPECT_LT(Run("weapon")["fireInterval"].get<double>(), gun["fireInterval"].get<double>());

    WalkOnto("StationDefense");
    // Drops the events of the earlier purchases, so the counts below belong to the barrier upgrade
    // alone.
    ForgetEvents();
    Buy("StationDefense", "UpgradeBarrier");
    const Json barriers = Run("map barriers");
    for (const Json& b : barriers["barriers"]) {
        // Barriers that are not spawnable are left out of the hit point check.
        if (!b["spawnable"].get<bool>()) continue;
        EXPECT_EQ(b["maxHp"], design["barrierData"]["healthUpgradeStat"][1]) << b.dump();
    }
    EXPECT_EQ(EventsNamed("UpgradeBarrier").size(), 1u);
    EXPECT_EQ(EventsNamed("UpgradeDefense").size(), 3u) << "one per barrier of the open room";
    Buy("StationDefense", "UpgradeTrap");
    // The stored level counts from 0 and the displayed one from 1: a single purchase stores 1, and
    // the station shows 2 after the restart.
    EXPECT_EQ(PrefInt("trap"), 1);

    // Bought levels are stored progress: a restart shows them.
    Close();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(Upgrade("StationStat", "UpgradeHealth")["level"], 2);
    EXPECT_EQ(Upgrade("StationDefense", "UpgradeTrap")["level"], 2);
    EXPECT_EQ(Run("player")["maximumHealth"], design["playerUpgradeData"]["healthStat"][1]);
}

TEST_F(UpgradeStationsTest, AStationStopsAtTheEnvironmentsCapAndATapThereOnlyShakes) {
    const int cap = Design()["mapObjectLevelLimitation"][0]["playerSpeedLevel"].get<int>();
    ASSERT_TRUE(Boot());
    // Leaves exactly one purchase below the cap. With a cap of 5, for example, 3 is stored and
    // level 4 shown; buying stores 4 and shows 5. The cap must be at least 2 for the stored value
    // not to be negative.
    Run("pref set player_speed " + std::to_string(cap - 2) + " int");
    Run("pref set gold 5000 int");
    ASSERT_TRUE(LoadMain());
    WalkOnto("StationStat");
    Buy("StationStat", "UpgradeSpeed");
    EXPECT_EQ(Price("StationStat", "UpgradeSpeed"), "MAX LEVEL");
    const Json top = Upgrade("StationStat", "UpgradeSpeed");
    EXPECT_EQ(top["level"], cap);
    EXPECT_TRUE(top["max"].get<bool>());
    EXPECT_EQ(top["look"], "max");

    // Gold and speed are noted after the last allowed purchase, so any change found later comes
    // from the refused tap.
    const int gold = Run("game")["gold"].get<int>();
    const float speed = Run("player")["moveSpeed"].get<float>();
    ForgetEvents();
    Run("click UpgradeSpeed");
    EXPECT_GT(Sway("UpgradeSpeed"), 10.0) << "the tap is refused with a shake";
    EXPECT_EQ(Run("game")["gold"], gold);
    EXPECT_EQ(PrefInt("player_speed"), cap - 1);
    EXPECT_EQ(Run("player")["moveSpeed"].get<float>(), speed);
    EXPECT_TRUE(EventsNamed("UpgradeStat").empty());
}

TEST_F(UpgradeStationsTest, FromTheSeventhLevelAShortTapAsksForAVideoAndWithoutOneOnlyShakes) {
    ASSERT_TRUE(Boot());
    // Stored game levels count from 0, so 6 means the seventh level. It is set before the main
    // scene loads, as is the gold.
    Run("pref set current_game_level 6 int");
    Run("pref set gold 0 int");
    ASSERT_TRUE(LoadMain());
    WalkOnto("StationGun");
    EXPECT_EQ(Upgrade("StationGun", "UpgradeDamage")["look"], "ads");
    ForgetEvents();
    // Has to be scripted before the click, since the tap itself makes the request.
    Run("ads script rewarded fail");  // the network has no video to give
    Run("click UpgradeDamage");
    EXPECT_GT(Sway("UpgradeDamage"), 10.0);
    // The displayed level, the stored level and the events are checked separately, so an upgrade
    // granted in just one of them is caught too.
    EXPECT_EQ(Upgrade("StationGun", "UpgradeDamage")["level"], 1);
    EXPECT_EQ(PrefInt("weapon_global_damage"), 0);
    EXPECT_TRUE(EventsNamed("UpgradeWeaponGlobal").empty());
}

}  // namespace scenario

// The chests of environment 0 as a player meets them: walked onto, opened through the popup,
// watched through the paused presentation and claimed; a restart finds them opened and gone,
// and a currency chest's video pays its gold and diamonds exactly once.
#include <string>

#include "ScenarioWorld.h"

using namespace scenario;

namespace {

// Scene paths for find and click; the popup, overlay and glow are addressed by adding to them.
constexpr const char* DRONE_CHEST = "Map0/Room1/Chest0";
constexpr const char* CURRENCY_CHEST = "Map0/Room2/Chest1";

// A chest is reached in two ways: by id in the answer of "map chests" for its state, and by scene
// path for clicks and active checks. The two must be passed as a pair, DRONE_CHEST with 0 and
// CURRENCY_CHEST with 1.
class ChestOpeningTest : public ScenarioWorld {
protected:
    // A first start stores the environment's record; rooms 1 and 2 are opened in it as bought.
    void OpenChestRoomsInTheRecord() {
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(LoadMain());
        Json record = MapRecord();
        // Chest 0 stands in room 1 and chest 1 in room 2, so both rooms must be open to walk
        // there. The edit counts from the next boot, which is why the game is closed afterwards.
        record["roomSaveDatas"][1]["isUnlocked"] = true;
        record["roomSaveDatas"][2]["isUnlocked"] = true;
        Run("pref set map_save_data " + Quoted(record.dump()) + " text");
        Close();
    }
    // Reads the store and not the live scene, so a check on it proves that the change was written.
    Json MapRecord() { return Json::parse(Run("pref get map_save_data")["text"].get<std::string>()); }
    // Asks the console anew on each call, so a StepUntil condition built on it sees the state
    // change.
    Json Chest(int id) { return Run("map chests")["chests"][id]; }
    bool Active(const std::string& path) { return Run("find " + path)["active"].get<bool>(); }
    // Walks onto the chest and waits for its popup; false when it never showed.
    bool WalkOnto(int id) {
        const Json c = Chest(id);
        Run("walkto " + std::to_string(c["x"].get<double>()) + " " + std::to_string(c["z"].get<double>()));
        const bool shown = StepUntil([&] { return Chest(id)["shown"].get<bool>(); }, 2.0f);
        StepSeconds(0.5f);  // the pop-in ends
        // The result from before the extra half second, which is stepped whether or not the popup
        // showed.
        return shown;
    }
    // Waits through the presentation for the reward card, then taps claim.
    void WatchAndClaim(const std::string& chest, int id) {
        // Expects the chest to have been opened just before, with the game already paused for it.
        EXPECT_TRUE(Run("game")["paused"].get<bool>());
        EXPECT_EQ(TimeScale(), 0.0f) << "the game stands still while the chest opens";
        EXPECT_TRUE(Active(chest + "/Overlay"));
        // Game time stands still at scale 0, so the presentation is measured in real time: the
        // reward stage must come after more than 4 seconds and within the limit of 8 given to
        // StepUntil.
        const double start = RealTime();
        ASSERT_TRUE(StepUntil([&] { return Chest(id)["stage"] == "reward"; }, 8.0f)) << Chest(id).dump();
        EXPECT_GT(RealTime() - start, 4.0) << "the chest falls in and bursts open before the reward shows";
        EXPECT_TRUE(Active(chest + "/Glow"));
        EXPECT_TRUE(Active(chest + "/Overlay/Reward"));
        Run("click " + chest + "/Overlay/ChestClaim");
        EXPECT_FALSE(Run("game")["paused"].get<bool>());
        EXPECT_EQ(TimeScale(), 1.0f);
        EXPECT_FALSE(Active(chest)) << "a claimed chest is gone";
        EXPECT_EQ(Chest(id)["stage"], "claimed");
    }
};

}  // namespace

TEST_F(ChestOpeningTest, TheDroneChestOpensFreeUnlocksTheDroneAndStaysOpenedAfterARestart) {
    OpenChestRoomsInTheRecord();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    FakeAds* ads = InstallAds();
    EXPECT_EQ(Chest(0)["kind"], "DroneChest");
    // Compared with 1 and not with 0, so it does not matter what is answered for a key not stored
    // yet.
    EXPECT_NE(PrefInt("drone"), 1);
    ASSERT_TRUE(WalkOnto(0)) << Chest(0).dump();

    Run("click " + std::string(DRONE_CHEST) + "/PopUp/Group/ChestOpen");
    EXPECT_TRUE(ads->asked.empty()) << "no video for the drone chest";
    EXPECT_EQ(PrefInt("drone"), 1) << "the drone is stored as unlocked the moment it opens";
    // The record is written at the opening too, before the reward is claimed, and only for the
    // entry of this chest.
    EXPECT_EQ(MapRecord()["chestSaveDatas"][0]["isOpened"], true);
    EXPECT_EQ(MapRecord()["chestSaveDatas"][1]["isOpened"], false);
    StepSeconds(0.5f);
    EXPECT_FALSE(Chest(0)["shown"].get<bool>()) << "the popup shrinks away when the chest opens";
    WatchAndClaim(DRONE_CHEST, 0);

    Close();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    // A claimed chest is still listed with its position although it is inactive, which gives the
    // walk below its target.
    const Json restored = Chest(0);
    EXPECT_EQ(restored["opened"], true);
    EXPECT_EQ(restored["active"], false);
    // Standing on its place shows nothing.
    Run("walkto " + std::to_string(restored["x"].get<double>()) + " " + std::to_string(restored["z"].get<double>()));
    StepSeconds(1.0f);
    EXPECT_FALSE(Chest(0)["shown"].get<bool>());
    EXPECT_FALSE(Run("game")["paused"].get<bool>());
    EXPECT_EQ(PrefInt("drone"), 1);
}

TEST_F(ChestOpeningTest, TheCurrencyChestPaysOnlyAfterAWatchedVideoAndOnlyOnce) {
    // The amounts come from the layout, so the test follows a change of the map's rewards.
    const Json& layout = Layout()["chests"][1];
    const int reward = layout["goldRewardAmount"].get<int>();
    const int diamonds = layout["diamondRewardAmount"].get<int>();
    OpenChestRoomsInTheRecord();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    FakeAds* ads = InstallAds();
    ASSERT_TRUE(WalkOnto(1)) << Chest(1).dump();
    // Taken after the walk and before the first tap, so that every later balance is an exact
    // difference from here.
    const int gold = Run("game")["gold"].get<int>();
    const int diamond = Run("game")["diamond"].get<int>();
    const std::string open = std::string(CURRENCY_CHEST) + "/PopUp/Group/ChestOpen";

    // A video that fails opens nothing; the popup stays for another try.
    Run("click " + open);
    // The whole list is compared: one tap makes one request, under this placement name.
    ASSERT_EQ(ads->asked, std::vector<std::string>{"rewarded:OpenCurrencyChest"});
    EXPECT_EQ(Run("game")["gold"], gold) << "nothing before the video is watched";
    // Answers the request still waiting from the tap; the frame after it gives a wrong payment the
    // chance to show.
    ads->FailReward();
    Run("frames 1");
    EXPECT_EQ(Run("game")["gold"], gold);
    EXPECT_EQ(Chest(1)["opened"], false);
    EXPECT_FALSE(Run("game")["paused"].get<bool>());

    StepSeconds(0.5f);
    Run("click " + open);
    // Must come before EarnReward: the count of GoldChange below is then of the reward alone.
    ForgetEvents();
    ads->EarnReward();
    // No frame is run in between, so the payment has to be made within EarnReward itself.
    EXPECT_EQ(Run("game")["gold"], gold + reward);
    EXPECT_EQ(Run("game")["diamond"], diamond + diamonds);
    EXPECT_EQ(EventsNamed("GoldChange").size(), 1u) << "one write of the gold";
    EXPECT_EQ(MapRecord()["chestSaveDatas"][1]["isOpened"], true);
    WatchAndClaim(CURRENCY_CHEST, 1);
    // Opening pays and claiming only ends the presentation, so the balance is the same as before
    // the claim.
    EXPECT_EQ(Run("game")["gold"], gold + reward) << "claiming adds nothing";

    Close();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    // A second payment on loading the opened chest would show here as gold + 2 * reward.
    EXPECT_EQ(Run("game")["gold"], gold + reward) << "paid once, not again on the next start";
    EXPECT_EQ(Run("game")["diamond"], diamond + diamonds);
    EXPECT_EQ(Chest(1)["opened"], true);
    EXPECT_EQ(Chest(1)["active"], false);
    EXPECT_EQ(Chest(0)["opened"], false) << "the other chest waits";
}

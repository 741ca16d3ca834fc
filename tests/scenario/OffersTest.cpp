// The reward offers as a player meets them: each grants exactly its reward, and only when the
// video was watched to its end; an unavailable or abandoned video grants nothing and shows the
// notice; a tried weapon lasts one level; the end-of-level bonus doubles the level's gold once;
// interstitials follow the right levels.
#include <string>
#include <tuple>
#include <vector>

#include "ScenarioWorld.h"
#include "ui/UIAdsManager.h"

using namespace scenario;

namespace {

// Compared below with the panel's texts, the balance and the logged volume, so a change of the
// offer's amount has to be repeated here.
constexpr int FREE_GOLD = 200;            // the HUD's free-gold offer
constexpr int NOT_ENOUGH_DIAMONDS = 20;   // the not-enough-diamond offer
constexpr int SHOTGUN = 1;
// The panel paths end in a slash so that a test can append a child's name: FREE_GOLD_PANEL +
// "Earn" clicks HUD/FreeGold/Panel/Earn.
const std::string FREE_GOLD_PANEL = "HUD/FreeGold/Panel/";
const std::string NOT_ENOUGH_PANEL = "HUD/NotEnoughDiamond/Panel/";

// The tests drive the game through console commands and read the results back as JSON. Videos come
// in two ways: with InstallAds the test holds a fake that notes each request in `asked` and pays
// when EarnReward is called; without it, the `ads` commands script, show and close them.
class OffersTest : public ScenarioWorld {
protected:
    // Runs the command anew on every call. A Json kept in a variable is a snapshot and has to be
    // fetched again after a click or a step.
    Json Offer(const std::string& name) { return Run("offers")["offers"][name]; }
    int Gold() { return Run("game")["gold"].get<int>(); }
    // The earn events logged at `position`, as their volumes.
    std::vector<int> Earned(const std::string& event, const std::string& position) {
        // One element per matching event, in log order. Comparing the result with a one-element
        // vector therefore checks the amount and also that it was logged exactly once.
        std::vector<int> volumes;
        const Json calls = Run("analytics 10000")["calls"];
        for (const Json& c : calls)
            if (c["event"] == event && c["parameters"]["position"] == position)
                volumes.push_back(std::stoi(c["parameters"]["volume"].get<std::string>()));
        return volumes;
    }
    // Returns void because ASSERT_TRUE needs it. A failed check marks the test as failed but
    // leaves just this helper, not the test that called it.
    void OpenFreeGold() {
        Run("click AddGold");
        StepSeconds(0.5f);  // it pops in
        ASSERT_TRUE(Offer("freeGold")["shown"].get<bool>());
    }
    // Polled through StepUntil before a click on Earn, since a rewarded video may need some frames
    // to load.
    bool AdLoaded() {
        const Json loaded = Run("ads")["loaded"];
        for (const Json& f : loaded)
            if (f == "rewarded") return true;
        return false;
    }
    // Plays the level (pressing play unless it runs); the zombies fall one by one as they come
    // until it is won.
    ::testing::AssertionResult WinByKilling() {
        // The order matters: a level that already runs is not started again, so a test may press
        // play itself, look at the offers and then hand over to this helper.
        if (!InLevel() && !Run("play")["inGameplay"].get<bool>())
            return ::testing::AssertionFailure() << "play started no level";
        const bool won = StepUntil(
            [&] {
                // Strikes one zombie per check at most, the first in the list, and asks for the
                // count beforehand so that no kill is sent while the field is empty.
                if (Run("zombie list")["count"].get<int>() > 0) Try("zombie kill 0");
                return !InLevel();
            },
            120.0f);
        if (!won) return ::testing::AssertionFailure() << "the level did not end";
        return ::testing::AssertionSuccess();
    }
    // The end of a won level: the victory banner, then the offers of its end; the rating
    // prompt of its levels is put off, and the gold on the field has reached the player.
    void AfterVictory() {
        // The logged event, not a fixed delay, marks the end of the level; the second stepped
        // after it gives the prompt and the offers time to come up.
        ASSERT_TRUE(StepUntil([&] { return !EventsNamed("EndGameLevelData").empty(); }, 10.0f));
        StepSeconds(1.0f);
        // Not every level brings the prompt. If the lookup has no "active" field, the default
        // false skips the click, and the helper works for levels with and without it.
        if (Try("find RateGameDialog/Panel/Later").value("active", false)) {
            Run("click RateGameDialog/Panel/Later");
            StepSeconds(0.5f);
        }
    }
};

}  // namespace

TEST_F(OffersTest, AFreeGoldVideoWatchedToItsEndGrantsExactlyItsGoldAndGivesControlBack) {
    StartAt(0);
    // With the fake, clicking Earn merely records a request as "format:placement". The reward
    // waits for EarnReward, which lets the test check the balance between the two.
    FakeAds* ads = InstallAds();
    OpenFreeGold();
    EXPECT_EQ(Run("game")["paused"], true) << "the offer holds the game";
    EXPECT_EQ(Run("text " + FREE_GOLD_PANEL + "Text")["text"], "Watch a video to earn " + std::to_string(FREE_GOLD) + " free");
    EXPECT_EQ(Run("text " + FREE_GOLD_PANEL + "Amount")["text"], "+" + std::to_string(FREE_GOLD));
    const int gold = Gold();
    // Cleared just before the click, so that the single DismissBonusCurrency expected below
    // belongs to this video.
    ForgetEvents();
    Run("click " + FREE_GOLD_PANEL + "Earn");
    ASSERT_EQ(ads->asked.back(), "rewarded:Add_Bonus_Gold");
    EXPECT_EQ(Gold(), gold) << "nothing before the reward";
    ads->EarnReward();
    EXPECT_EQ(Gold(), gold + FREE_GOLD);
    EXPECT_EQ(Earned("gold_earn", "ads_add_bonus"), std::vector<int>{FREE_GOLD});
    EXPECT_EQ(EventsNamed("DismissBonusCurrency").size(), 1u);
    StepSeconds(0.5f);
    EXPECT_FALSE(Offer("freeGold")["shown"].get<bool>());
    EXPECT_EQ(Run("game")["paused"], false);
    ads->EarnReward();  // a stray second callback has nothing pending
    EXPECT_EQ(Gold(), gold + FREE_GOLD);
}

TEST_F(OffersTest, OutOfGoldOnABlockerTheFreeGoldVideoLetsThePaymentGoOn) {
    const Json& blocker = Layout()["blockers"][0];
    const int price = blocker["goldRequired"].get<int>();
    const int room = blocker["nextRoomID"].get<int>();
    // The spot to stand on lies 0.6 before the blocker's own position along the second coordinate.
    const std::string pad = std::to_string(blocker["position"][0].get<float>()) + " " +
                            std::to_string(blocker["position"][1].get<float>() - 0.6f);
    StartAt(0);
    FakeAds* ads = InstallAds();
    // Enough to begin paying but not to finish, for a price above 2. At a price of 100 the player
    // holds 51, pays them all and is still 49 short, which brings up the offer with the balance at
    // 0.
    Run("pref set gold " + std::to_string(price / 2 + 1) + " int");
    ForgetEvents();
    Run("walkto " + pad);
    ASSERT_TRUE(StepUntil([&] { return Offer("freeGold")["shown"].get<bool>(); }, 5.0f)) << Run("map blockers").dump();
    EXPECT_EQ(Gold(), 0);
    EXPECT_FALSE(Run("player")["control"].get<bool>()) << "the player waits for the offer";
    EXPECT_EQ(Run("game")["paused"], true);
    // Gives the panel time to pop in before its button is clicked, as OpenFreeGold does.
    StepSeconds(0.5f);
    Run("click " + FREE_GOLD_PANEL + "Earn");
    ads->EarnReward();
    StepSeconds(0.5f);
    EXPECT_TRUE(Run("player")["control"].get<bool>());
    EXPECT_EQ(Run("game")["paused"], false);
    // A step off the pad and back: the granted gold pays the rest and the room opens.
    Run("walkto 0 -9");
    StepSeconds(1.5f);
    Run("walkto " + pad);
    ASSERT_TRUE(StepUntil([&] { return Run("map rooms")["rooms"][room]["open"].get<bool>(); }, 5.0f));
    // With a price of 100: 51 held at first, 200 granted, 100 paid in two parts, 151 left.
    EXPECT_EQ(Gold(), price / 2 + 1 + FREE_GOLD - price);
}

TEST_F(OffersTest, AnUnavailableOrAbandonedVideoGrantsNothingShowsTheNoticeAndLeavesTheOfferUp) {
    StartAt(0);
    // No fake here: the click has to meet the scripted failure, not a video that is still loading.
    ASSERT_TRUE(StepUntil([&] { return AdLoaded(); }, 5.0f));
    OpenFreeGold();
    const int gold = Gold();
    Run("ads script rewarded fail");
    Run("click " + FREE_GOLD_PANEL + "Earn");
    EXPECT_TRUE(Run("ads")["noticeShown"].get<bool>()) << "AdsNotAvailable tells the player";
    EXPECT_EQ(Gold(), gold);
    EXPECT_TRUE(Offer("freeGold")["shown"].get<bool>());

    // The failed attempt showed no video, so the test waits until one is loaded before it tries
    // the abandoned case.
    ASSERT_TRUE(StepUntil([&] { return AdLoaded(); }, 5.0f));
    Run("click " + FREE_GOLD_PANEL + "Earn");
    ASSERT_EQ(Run("ads")["showing"], "rewarded");
    StepSeconds(1.0f);
    Run("ads close");
    // Steps well past the closing, so that a reward arriving late would still be caught by the
    // checks that follow.
    StepSeconds(6.0f);
    EXPECT_EQ(Gold(), gold) << "closed early: no reward";
    EXPECT_EQ(Offer("freeGold")["granted"], 0);
    EXPECT_TRUE(Offer("freeGold")["shown"].get<bool>()) << "the offer waits for its buttons";
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f) << "the game stays paused behind the offer after the video";
    Run("click " + FREE_GOLD_PANEL + "NoThanks");
    StepSeconds(0.5f);
    EXPECT_FALSE(Offer("freeGold")["shown"].get<bool>());
    EXPECT_EQ(Gold(), gold);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

TEST_F(OffersTest, NotEnoughDiamondsOffersThemAndTheInventoryKeepsTheGamePausedAfter) {
    StartAt(0);
    FakeAds* ads = InstallAds();
    Run("pref set diamond 0 int");
    Json record = Json::parse(Run("pref get map_save_data")["text"].get<std::string>());
    record["roomSaveDatas"][2]["isUnlocked"] = true;  // the inventory button shows
    // The edited record goes into the stored prefs, and the restart below builds the map from it.
    // Quoted keeps the JSON together as one argument of the command.
    Run("pref set map_save_data " + Quoted(record.dump()) + " text");
    Close();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    // The pointer is taken again because the first fake was installed in the session that Close
    // ended.
    ads = InstallAds();
    Run("click HUD/InventoryButton");
    Run("click Gun" + std::to_string(SHOTGUN));
    Run("click HUD/Inventory/Panel/GunsPage/WeaponEquip/InventoryUnlockButton");
    StepSeconds(0.5f);
    Json offer = Offer("notEnoughDiamond");
    ASSERT_TRUE(offer["shown"].get<bool>());
    EXPECT_EQ(offer["placement"], "Add_Bonus_Diamond");
    EXPECT_FALSE(offer["noThanks"].get<bool>()) << "no way out for three seconds";
    // Together with the 0.5 seconds above this makes 3.2, just past the three for which the button
    // is held back.
    StepSeconds(2.7f);
    EXPECT_TRUE(Offer("notEnoughDiamond")["noThanks"].get<bool>()) << "real time runs while the game is paused";

    Run("click " + NOT_ENOUGH_PANEL + "Earn");
    ASSERT_EQ(ads->asked.back(), "rewarded:Add_Bonus_Diamond");
    ads->EarnReward();
    EXPECT_EQ(PrefInt("diamond"), NOT_ENOUGH_DIAMONDS);
    EXPECT_EQ(Earned("diamond_earn", "ads_not_enough_currency"), std::vector<int>{NOT_ENOUGH_DIAMONDS});
    StepSeconds(0.5f);
    EXPECT_FALSE(Offer("notEnoughDiamond")["shown"].get<bool>());
    EXPECT_EQ(Run("game")["paused"], true) << "the inventory is still open";
    EXPECT_TRUE(EventsNamed("DismissBonusCurrency").empty());
    // Two things held the pause, the offer and the inventory under it. Time runs again once the
    // second is closed as well.
    Run("click HUD/Inventory/Panel/Close");
    EXPECT_EQ(Run("game")["paused"], false);
}

TEST_F(OffersTest, ATriedWeaponLastsOneLevelAndTheOldOneReturnsWithoutUnlockingIt) {
    StartAt(4);  // displayed level 5
    FakeAds* ads = InstallAds();
    ASSERT_TRUE(Run("play")["inGameplay"].get<bool>());
    Json offer = Offer("tryWeapon");
    ASSERT_TRUE(offer["shown"].get<bool>());
    // Nothing has been stepped since play was pressed, so the bar still stands at about its full
    // five seconds.
    EXPECT_NEAR(offer["countdown"].get<double>(), 5.0, 0.1);
    const int tried = offer["weapon"].get<int>();
    EXPECT_NE(tried, 0);
    EXPECT_EQ(Run("inventory")["weapons"][static_cast<size_t>(tried)]["state"], "Unlockable");
    StepSeconds(1.0f);
    EXPECT_NEAR(Offer("tryWeapon")["countdown"].get<double>(), 4.0, 0.1) << "the bar runs on game time";

    ForgetEvents();
    Run("click HUD/TryWeapon/Try");
    ASSERT_EQ(ads->asked.back(), "rewarded:Try_Weapon");
    ads->EarnReward();
    offer = Offer("tryWeapon");
    EXPECT_FALSE(offer["shown"].get<bool>());
    EXPECT_TRUE(offer["trying"].get<bool>());
    // A trial writes the tried weapon into the same pref that holds the player's choice. The old
    // one therefore has to be put back, here by the end of the level and in the next test by the
    // closing of the game.
    EXPECT_EQ(PrefInt("weapon_using"), tried);
    EXPECT_EQ(Run("game")["player"]["weapon"], Design()["gameDatabase"]["weaponList"][tried]["itemName"]);
    EXPECT_EQ(EventsNamed("TryWeapon").size(), 1u);

    ASSERT_TRUE(WinByKilling());
    AfterVictory();
    EXPECT_EQ(PrefInt("weapon_using"), 0) << "the weapon chosen before is back";
    EXPECT_EQ(Run("game")["player"]["weapon"], Design()["gameDatabase"]["weaponList"][0]["itemName"]);
    EXPECT_FALSE(Offer("tryWeapon")["trying"].get<bool>());
    EXPECT_EQ(Run("inventory")["weapons"][static_cast<size_t>(tried)]["state"], "Unlockable") << "trying never unlocks";
}

TEST_F(OffersTest, AGameThatQuitsWhileAWeaponIsTriedKeepsTheOldChoice) {
    StartAt(4);
    FakeAds* ads = InstallAds();
    ASSERT_TRUE(Run("play")["inGameplay"].get<bool>());
    const int tried = Offer("tryWeapon")["weapon"].get<int>();
    Run("click HUD/TryWeapon/Try");
    ads->EarnReward();
    ASSERT_EQ(PrefInt("weapon_using"), tried);
    Close();
    ASSERT_TRUE(Boot());
    // Read after Boot but before LoadMain, so the restored value cannot come from loading the
    // scene again.
    EXPECT_EQ(PrefInt("weapon_using"), 0) << "the scene going away puts the weapon chosen before back";
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(Run("game")["player"]["weapon"], Design()["gameDatabase"]["weaponList"][0]["itemName"]);
}

TEST_F(OffersTest, TheTryWeaponOfferCountsDownAndIsNotShownAtAnEvenLevel) {
    StartAt(5);  // displayed level 6
    ASSERT_TRUE(Run("play")["inGameplay"].get<bool>());
    EXPECT_FALSE(Offer("tryWeapon")["shown"].get<bool>());
    Close();
    StartAt(6);  // displayed level 7
    ASSERT_TRUE(Run("play")["inGameplay"].get<bool>());
    EXPECT_TRUE(Offer("tryWeapon")["shown"].get<bool>());
    // Just past the five seconds of the bar, with no click in between.
    StepSeconds(5.2f);
    EXPECT_FALSE(Offer("tryWeapon")["shown"].get<bool>()) << "unwatched, it goes when its bar runs out";
    EXPECT_TRUE(Run("inventory")["weapons"][0]["equipped"].get<bool>());
}

TEST_F(OffersTest, TheOfferLevelTablesFollowTheLevelNumbers) {
    // Static functions, so no game is started. This one takes the displayed number, which is the
    // stored one plus 1, while InterstitialAfter below takes the stored number. Among the even
    // levels in this table, 10 and 30 have the offer.
    for (const auto& [level, offered] : std::vector<std::pair<int, bool>>{
             {1, false}, {4, false}, {5, true}, {6, false}, {9, true}, {10, true}, {12, false}, {29, true}, {30, true}, {32, false}})
        EXPECT_EQ(UIAdsManager::OffersTryWeapon(level), offered) << "displayed level " << level;
    for (const auto& [stored, asked] : std::vector<std::pair<int, bool>>{
             {1, false}, {2, true}, {3, true}, {4, true}, {5, false}, {8, true}, {9, false}, {10, false}, {11, true}, {40, true}})
        EXPECT_EQ(UIAdsManager::InterstitialAfter(stored), asked) << "stored level " << stored;
}

// A won level: the end-of-level bonus with twice its gold, and the interstitial when its
// stored level (advanced) asks for one.
struct EndCase {
    // The level before the win. Winning advances it by one, and the advanced number decides about
    // the interstitial.
    int startStored;
    bool interstitial;
};

// WithParamInterface adds just the parameter, because OffersTest already brings the test base
// class and the helpers.
class EndOfLevelOffersTest : public OffersTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfLevelOffersTest, DoubleGoldOnceAndTheInterstitialAfterTheRightLevels) {
    StartAt(GetParam().startStored);
    FakeAds* ads = InstallAds();
    ASSERT_TRUE(WinByKilling());
    AfterVictory();
    EXPECT_EQ(PrefInt("current_game_level"), GetParam().startStored + 1);
    ASSERT_TRUE(Offer("endLevelBonus")["shown"].get<bool>());
    // The sweep brings the gold left on the field in; the amount follows it.
    ASSERT_TRUE(StepUntil([&] { return Offer("endLevelBonus")["amount"].get<int>() > 0; }, 3.0f));
    // The amount grows while the gold comes in, so it gets a moment to settle before it is read
    // and compared with the label.
    StepSeconds(0.3f);
    const Json bonus = Offer("endLevelBonus");
    ASSERT_TRUE(bonus["shown"].get<bool>());
    const int doubled = bonus["amount"].get<int>();
    EXPECT_EQ(doubled % 2, 0);
    EXPECT_EQ(Run("text HUD/EndLevelBonus/Amount")["text"], "+" + std::to_string(doubled));
    int interstitials = 0;
    // Counts over all requests, since the interstitial need not be the last one asked; a match
    // adds 1, anything else 0.
    for (const std::string& a : ads->asked) interstitials += a == "interstitial:End_Level";
    EXPECT_EQ(interstitials, GetParam().interstitial ? 1 : 0);

    const int gold = Gold();
    Run("click HUD/EndLevelBonus/Bonus");
    ASSERT_EQ(ads->asked.back(), "rewarded:End_Level_Bonus");
    ads->EarnReward();
    EXPECT_EQ(Gold(), gold + doubled);
    EXPECT_EQ(Earned("gold_earn", "end_level_bonus"), std::vector<int>{doubled});
    StepSeconds(0.5f);
    EXPECT_FALSE(Offer("endLevelBonus")["shown"].get<bool>());
    EXPECT_EQ(Offer("endLevelBonus")["granted"], 1);
}

// Starting from 1, 4 and 10 the wins store 2, 5 and 11, for which InterstitialAfter gives true,
// false and true in the table above.
INSTANTIATE_TEST_SUITE_P(WonLevels, EndOfLevelOffersTest,
                         ::testing::Values(EndCase{1, true}, EndCase{4, false}, EndCase{10, true}),
                         [](const auto& c) { return "FromStored" + std::to_string(c.param.startStored); });

TEST_F(OffersTest, UnwatchedTheEndOfLevelBonusGoesAfterItsCountdownAndGrantsNothing) {
    StartAt(2);
    InstallAds();
    ASSERT_TRUE(WinByKilling());
    AfterVictory();
    ASSERT_TRUE(Offer("endLevelBonus")["shown"].get<bool>());
    StepSeconds(5.5f);
    EXPECT_FALSE(Offer("endLevelBonus")["shown"].get<bool>());
    EXPECT_EQ(Offer("endLevelBonus")["granted"], 0);
    EXPECT_TRUE(Earned("gold_earn", "end_level_bonus").empty());
}

TEST_F(OffersTest, TheNextLevelStartClosesTheEndOfLevelBonus) {
    StartAt(2);
    InstallAds();
    ASSERT_TRUE(WinByKilling());
    AfterVictory();
    ASSERT_TRUE(Offer("endLevelBonus")["shown"].get<bool>());
    double left = 0.0;  // on the bonus's bar as play was pressed
    ASSERT_TRUE(StepUntil(
        [&] {
            // Read before each press, so after the loop it holds the value from the press that
            // worked. A hidden offer may have no number here; it then counts as 0 and fails the
            // check below.
            left = Offer("endLevelBonus")["countdown"].is_number() ? Offer("endLevelBonus")["countdown"].get<double>() : 0.0;
            return Try("play").value("inGameplay", false);
        },
        4.0f));
    // More than a second is left and half a second is stepped next, so the bonus cannot have gone
    // by its own countdown.
    ASSERT_GT(left, 1.0) << "the bar had not run out yet";
    StepSeconds(0.5f);
    EXPECT_FALSE(Offer("endLevelBonus")["shown"].get<bool>());
}

TEST_F(OffersTest, AFloatingBonusFliesAtAStationAndItsVideoGrantsTheAmountShown) {
    StartAt(6);
    FakeAds* ads = InstallAds();
    const Json stations = Run("map stations")["stations"];
    ASSERT_FALSE(stations.empty());
    const std::string station = stations[0]["name"].get<std::string>();
    WalkOnto(station);
    Json bonus = Offer("floatingGold");
    ASSERT_TRUE(bonus["shown"].get<bool>());
    const int amount = bonus["amount"].get<int>();
    EXPECT_GE(amount, bonus["minAmount"].get<int>());
    EXPECT_LE(amount, bonus["maxAmount"].get<int>());
    EXPECT_FALSE(Offer("floatingDiamond")["shown"].get<bool>());
    const Json state = Run("offers");
    // Both times come from one snapshot, so no game time passes between them. The range of 8 to 10
    // leaves room for the time spent since the showing.
    const double cooldownLeft = state["readyTime"].get<double>() - state["gameTime"].get<double>();
    EXPECT_GT(cooldownLeft, 8.0) << "ten seconds from the showing";
    EXPECT_LE(cooldownLeft, 10.0);

    const int gold = Gold();
    Run("click " + bonus["button"].get<std::string>());
    ASSERT_EQ(ads->asked.back(), "rewarded:Floating_Bonus_Gold");
    ads->EarnReward();
    EXPECT_EQ(Gold(), gold + amount);
    EXPECT_EQ(Earned("gold_earn", "floating_bonus_gold"), std::vector<int>{amount});
    StepSeconds(0.5f);
    EXPECT_FALSE(Offer("floatingGold")["shown"].get<bool>());

    // Back on the station within the cooldown: no bonus, and the cooldown is not restarted.
    const double readyTime = Run("offers")["readyTime"].get<double>();
    Run("walkto 0 -9");
    // The station has to let go of the player first, so that walking back onto it is a new visit.
    ASSERT_TRUE(StepUntil([&] { return !Station(station)["shown"].get<bool>(); }, 3.0f));
    WalkOnto(station);
    // Guards the next check: once the cooldown is over, a missing bonus would prove nothing about
    // it.
    ASSERT_LT(Run("offers")["gameTime"].get<double>(), readyTime);
    EXPECT_FALSE(Offer("floatingGold")["shown"].get<bool>());
    EXPECT_EQ(Run("offers")["readyTime"].get<double>(), readyTime);
}

TEST_F(OffersTest, TheFloatingBonusesShareOneCooldownAndWaitForTheirLevels) {
    // Gold above stored level 5, diamonds above 4.
    for (const auto& [stored, gold, diamond] : std::vector<std::tuple<int, bool, bool>>{
             {4, false, false}, {5, false, true}, {6, true, true}}) {
        // Each kind gets a game of its own. In a shared one, the first showing would start the
        // cooldown and the second would be refused for that reason, whatever the level.
        StartAt(stored);
        EXPECT_EQ(Run("offers show floatingGold")["offers"]["floatingGold"]["shown"], gold) << "stored level " << stored;
        Close();
        StartAt(stored);
        EXPECT_EQ(Run("offers show floatingDiamond")["offers"]["floatingDiamond"]["shown"], diamond) << "stored level " << stored;
        Close();
    }
    StartAt(6);
    // The timeline from here, in seconds: diamonds shown at 0, gold refused at 3 during the
    // flight, refused again at 5.5 with the flight over, and accepted at 10.5, when the ten
    // seconds have passed.
    const double ready = Run("offers show floatingDiamond")["readyTime"].get<double>();
    StepSeconds(3.0f);
    Json state = Run("offers show floatingGold");
    EXPECT_FALSE(state["offers"]["floatingGold"]["shown"].get<bool>()) << "the other kind is flying";
    EXPECT_EQ(state["readyTime"].get<double>(), ready) << "a refused trigger does not restart the cooldown";
    StepSeconds(2.5f);
    EXPECT_FALSE(Offer("floatingDiamond")["shown"].get<bool>()) << "the flight is over";
    EXPECT_FALSE(Run("offers show floatingGold")["offers"]["floatingGold"]["shown"].get<bool>()) << "still cooling down";
    StepSeconds(5.0f);
    EXPECT_TRUE(Run("offers show floatingGold")["offers"]["floatingGold"]["shown"].get<bool>());
}

// The inventory as a player meets it: opened from the HUD it pauses the game; a weapon is
// unlocked for diamonds (refused with a shake when short), made golden and equipped, and the
// player carries it only once the panel closes; the wardrobe opens the skins tab; weapons and
// skins of later worlds are discovered there.
#include <cmath>
#include <string>

#include "ScenarioWorld.h"

using namespace scenario;

namespace {

// Used both as the index into the design's weaponList and the inventory's weapons, and as the
// number in the button name, so 1 gives "Gun1". The two must stay in step.
constexpr int SHOTGUN = 1;
constexpr int COWBOY = 2;
// Both prefixes end in a slash because button names are appended to them directly.
const std::string GUN_BUTTONS = "HUD/Inventory/Panel/GunsPage/WeaponEquip/";
const std::string SKIN_BUTTONS = "HUD/Inventory/Panel/SkinsPage/SkinEquip/";

// The helpers talk to a running game, so a test must have loaded the main scene (StartAt, or Boot
// and LoadMain) before it calls them.
class InventoryTest : public ScenarioWorld {
protected:
    // Each call asks the console again and returns a snapshot; a stored result does not follow
    // later clicks.
    Json Weapon(int id) { return Run("inventory")["weapons"][static_cast<size_t>(id)]; }
    Json Skin(int id) { return Run("inventory")["skins"][static_cast<size_t>(id)]; }
    // How far the element moves sideways over the next frames (the refuse shake).
    double Sway(const std::string& path) {
        // The rest position is read on entry, so call this straight after the tap. Offsets to
        // either side count: from a rest of 100, readings of 112 and 91 give 12. Only x is
        // compared, and a shake starting after 12 frames would be missed.
        const double rest = Run("find " + path)["position"][0].get<double>();
        double most = 0.0;
        for (int i = 0; i < 12; ++i) {
            Run("frames 1");
            most = std::max(most, std::abs(Run("find " + path)["position"][0].get<double>() - rest));
        }
        return most;
    }
    void Open() {
        // An answer without an "active" field counts as hidden. In that case the game is restarted
        // before the tap, so only stored values such as the diamond count carry over; pointers
        // into the old scene would not.
        if (!Try("find HUD/InventoryButton").value("active", false)) ShowInventoryButton();
        Run("click HUD/InventoryButton");
        Run("frames 1");
        ASSERT_TRUE(Run("inventory")["open"].get<bool>());
    }
    // The button shows once the third room is open: open it in the stored record and come
    // back, as a player who bought it would.
    void ShowInventoryButton() {
        // Parsing the whole record and changing one flag leaves the other saved rooms, guards and
        // traps as they were. Index 2 is the third room.
        Json record = Json::parse(Run("pref get map_save_data")["text"].get<std::string>());
        record["roomSaveDatas"][2]["isUnlocked"] = true;
        Run("pref set map_save_data " + Quoted(record.dump()) + " text");
        // The edited record must be stored before this, since the next start is what picks it up.
        Close();
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(LoadMain());
    }
};

}  // namespace

TEST_F(InventoryTest, AWeaponIsBoughtMadeGoldenAndCarriedOnlyOnceThePanelCloses) {
    StartAt(0);
    const Json& shotgun = Design()["gameDatabase"]["weaponList"][SHOTGUN];
    const int unlock = shotgun["unlockDiamondCost"].get<int>();
    const int golden = shotgun["goldenDiamondCost"].get<int>();
    // Stored before Open, so the balance holds even if Open has to restart the game.
    Run("pref set diamond " + std::to_string(unlock - 1) + " int");

    Open();
    EXPECT_EQ(Run("game")["paused"], true) << "the game stands still while the inventory is open";
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(Run("game")["panel"], "Inventory");
    EXPECT_EQ(Run("inventory")["onShow"]["weapon"], 0) << "it opens on the weapon in use";

    Run("click Gun" + std::to_string(SHOTGUN));
    EXPECT_EQ(Run("inventory")["onShow"]["weapon"], SHOTGUN);
    EXPECT_EQ(Run("inventory")["onShow"]["material"], "locked") << "a normal weapon not yet bought looks locked";
    EXPECT_EQ(Run("text " + GUN_BUTTONS + "InventoryUnlockButton/Label")["text"], std::to_string(unlock));
    // From here the event log covers the refusal, both purchases and the close, which lets the
    // later checks tell panel taps from closing.
    ForgetEvents();
    Run("click " + GUN_BUTTONS + "InventoryUnlockButton");
    // The shake has to run while the time scale is 0, so this also shows that the panel's
    // animation does not depend on game time.
    EXPECT_GT(Sway(GUN_BUTTONS + "InventoryUnlockButton"), 10.0) << "one diamond short: the button shakes";
    EXPECT_EQ(PrefInt("diamond"), unlock - 1) << "nothing is spent";
    EXPECT_EQ(Weapon(SHOTGUN)["state"], "Unlockable");
    DeclineNotEnoughDiamond();
    EXPECT_EQ(Run("game")["paused"], true) << "the inventory keeps the game paused";

    // Enough for both purchases and no more: with prices of 50 and 30, the balance goes from 80 to
    // 30 after the unlock and to 0 after the golden upgrade.
    Run("pref set diamond " + std::to_string(unlock + golden) + " int");
    Run("click " + GUN_BUTTONS + "InventoryUnlockButton");
    EXPECT_EQ(PrefInt("diamond"), golden);
    Json w = Weapon(SHOTGUN);
    EXPECT_EQ(w["state"], "Unlocked");
    EXPECT_EQ(w["equipped"], true) << "an unlock equips at once";
    EXPECT_EQ(w["carried"], false) << "the player takes it only when the panel closes";
    EXPECT_EQ(Run("text " + GUN_BUTTONS + "InventoryEquipButton/Label")["text"], "Equipped");
    // Try is used because a refused click is the expected answer here, read from its "ok" field.
    EXPECT_EQ(Try("click " + GUN_BUTTONS + "InventoryEquipButton")["ok"], false) << "the weapon in use cannot be equipped again";
    EXPECT_EQ(Run("text " + GUN_BUTTONS + "InventoryGoldenButton/Label")["text"], std::to_string(golden));

    Run("click " + GUN_BUTTONS + "InventoryGoldenButton");
    EXPECT_EQ(PrefInt("diamond"), 0) << "exactly the price leaves nothing";
    EXPECT_EQ(Weapon(SHOTGUN)["state"], "Golden");
    const Json shown = Run("inventory")["onShow"];
    EXPECT_EQ(shown["material"], "golden");
    EXPECT_EQ(shown["light"], true);
    EXPECT_EQ(Run("find " + GUN_BUTTONS + "InventoryGoldenButton")["active"], false) << "a golden weapon shows only equip";
    EXPECT_EQ(Run("find " + GUN_BUTTONS + "InventoryUnlockButton")["active"], false);
    EXPECT_EQ(Run("find " + GUN_BUTTONS + "InventoryEquipButton")["active"], true);
    EXPECT_TRUE(EventsNamed("ChangeWeapon").empty()) << "nothing reaches the player while the panel is open";

    Run("click HUD/Inventory/Panel/Close");
    EXPECT_EQ(Run("inventory")["open"], false);
    EXPECT_EQ(Run("game")["paused"], false);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Weapon(SHOTGUN)["carried"], true);
    EXPECT_EQ(Weapon(0)["carried"], false);
    // The player reports the weapon by its design name, not by its index.
    EXPECT_EQ(Run("game")["player"]["weapon"], shotgun["itemName"]);
    EXPECT_EQ(EventsNamed("ChangeWeapon").size(), 1u);
    EXPECT_EQ(EventsNamed("ChangeSkin").size(), 1u) << "closing re-equips the skin too";
}

TEST_F(InventoryTest, ClosingReequipsEvenWhenNothingWasChosenAndReopensOnTheLastTab) {
    StartAt(0);
    Open();
    Run("click SkinsTab");
    EXPECT_EQ(Run("inventory")["tab"], 1);
    EXPECT_EQ(Run("find HUD/Inventory/Panel/SkinsPage")["active"], true);
    EXPECT_EQ(Run("find HUD/Inventory/Panel/Stats")["active"], false) << "the weapon card is on the guns tab only";
    // Cleared after the tab switch, so the single events counted below can only come from closing
    // the panel.
    ForgetEvents();
    Run("click HUD/Inventory/Panel/Close");
    EXPECT_EQ(EventsNamed("ChangeWeapon").size(), 1u);
    EXPECT_EQ(EventsNamed("ChangeSkin").size(), 1u);
    Open();
    EXPECT_EQ(Run("inventory")["tab"], 1) << "it reopens on the tab shown last";
    EXPECT_EQ(Run("find HUD/Inventory/Panel/GunsPage")["active"], false);
}

TEST_F(InventoryTest, ASkinShortOfDiamondsOnlyShakesAndABoughtOneIsWornOnClose) {
    StartAt(0);
    const int price = Design()["gameDatabase"]["skinDatas"][COWBOY]["unlockDiamondCost"].get<int>();
    Run("pref set diamond " + std::to_string(price - 1) + " int");
    Open();
    Run("click SkinsTab");
    Run("click Skin" + std::to_string(COWBOY));
    EXPECT_EQ(Run("inventory")["onShow"]["skin"], COWBOY);
    Run("click " + SKIN_BUTTONS + "SkinUnlockButton");
    EXPECT_GT(Sway(SKIN_BUTTONS + "SkinUnlockButton"), 10.0);
    EXPECT_EQ(PrefInt("diamond"), price - 1);
    EXPECT_EQ(Skin(COWBOY)["state"], "Unlockable");

    // The balance changes while the panel stays open, so the second tap must go by the new amount
    // without a reopen.
    Run("pref set diamond " + std::to_string(price) + " int");
    Run("click " + SKIN_BUTTONS + "SkinUnlockButton");
    EXPECT_EQ(PrefInt("diamond"), 0);
    // "equipped" is the choice made in the panel and "carried" is what the player has on; they
    // differ until the close.
    EXPECT_EQ(Skin(COWBOY)["equipped"], true);
    EXPECT_EQ(Skin(COWBOY)["carried"], false);
    Run("click HUD/Inventory/Panel/Close");
    EXPECT_EQ(Skin(COWBOY)["carried"], true);
    EXPECT_EQ(Skin(0)["carried"], false);
}

TEST_F(InventoryTest, ItemsOfALaterWorldAreDiscoveredOnlyThere) {
    // A store that has not met the Rocket (world 1) nor the Police skin (world 1).
    constexpr int ROCKET = 3, POLICE = 3;
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    // Only the weapon's state is reset; the skin is expected to be undiscovered in this store
    // without any help.
    Run("pref set weapon_state_" + std::to_string(ROCKET) + " 0 int");
    Open();
    EXPECT_EQ(Weapon(ROCKET)["state"], "Undiscovered") << "world 0 does not discover a world-1 weapon";
    EXPECT_EQ(Skin(POLICE)["state"], "Undiscovered");
    Run("click Gun" + std::to_string(ROCKET));
    // The gun's own list button shakes here, not the unlock button as with a weapon that is merely
    // too expensive.
    EXPECT_GT(Sway("Gun" + std::to_string(ROCKET)), 10.0) << "an undiscovered weapon refuses the tap";
    EXPECT_NE(Run("inventory")["onShow"]["weapon"], ROCKET);
    Run("click HUD/Inventory/Panel/Close");
    Close();

    ASSERT_TRUE(Boot());
    // Set between Boot and LoadMain because loading the scene is what turns the stored level into
    // an environment; level 10 lands in environment 1, as checked below.
    Run("pref set current_game_level 10 int");
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(Run("game")["environment"], 1);
    Open();
    EXPECT_EQ(Weapon(ROCKET)["state"], "Unlockable");
    Run("click SkinsTab");
    EXPECT_EQ(Skin(POLICE)["state"], "Unlockable");
    // Index 5 belongs to the world after this one, so entering world 1 must not discover
    // everything at once.
    EXPECT_EQ(Skin(POLICE + 2)["state"], "Undiscovered") << "world 2's skins stay hidden";
}

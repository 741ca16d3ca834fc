// A purchase is paid and given in one commit of the store, so that a game killed between
// the two can neither keep the gold spent without what it bought nor the other way round.
#include "ScenarioWorld.h"

#include <algorithm>

#include "engine/store/Prefs.h"
#include "engine/store/StoreWatcher.h"

using scenario::Json;
using scenario::Layout;
using scenario::ScenarioWorld;

namespace {

// The keys of each commit that landed.
class Commits final : public engine::StoreWatcher {
public:
    // One key list per commit that reached the disk, in the order they landed; a test that checks
    // two purchases clears it in between.
    std::vector<std::vector<std::string>> landed;

    // Landed only says whether the commit reached the disk, so the keys are copied here and held
    // until then.
    void Landing(const engine::StoreWrite* writes, size_t count) override {
        pending.clear();
        for (size_t i = 0; i < count; ++i) pending.emplace_back(writes[i].key);
    }
    // A commit that did not reach the disk adds nothing, and the next Landing drops its keys.
    void Landed(bool onDisk) override {
        if (onDisk) landed.push_back(pending);
    }
    // Whether one commit carried every key of `keys`; the commits that spent gold without them.
    bool Together(const std::vector<std::string>& keys, int& goldAlone) const {
        // With keys gold and map_save_data, landed commits {gold} and {gold, map_save_data} give
        // true and a goldAlone of 1, so a caller has to check both results.
        bool found = false;
        goldAlone = 0;
        for (const auto& c : landed) {
            auto has = [&](const std::string& k) { return std::find(c.begin(), c.end(), k) != c.end(); };
            const bool all = std::all_of(keys.begin(), keys.end(), has);
            found = found || all;
            // Only the gold key is counted here, whatever `keys` holds; a price in diamonds needs
            // a check of its own.
            if (has("gold") && !all) ++goldAlone;
        }
        return found;
    }

private:
    std::vector<std::string> pending;
};

class PurchaseCommitTest : public ScenarioWorld {
protected:
    void Watch() { engine::Prefs::Store()->SetWatcher(&commits); }
    void TearDown() override {
        // The watcher is a member of this fixture, so it is unhooked while the game still runs,
        // before the base class closes it; without a booted game there is nothing to unhook.
        if (app) engine::Prefs::Store()->SetWatcher(nullptr);
        ScenarioWorld::TearDown();
    }
    Commits commits;
};

}  // namespace

TEST_F(PurchaseCommitTest, AnUpgradeAndATrapLandWithTheirPriceInOneCommit) {
    ASSERT_TRUE(Boot());
    Run("pref set gold 5000 int");
    ASSERT_TRUE(LoadMain());
    WalkOnto("StationGun");
    // Watching starts after the gold was set, as that write carries gold with no purchase and
    // would count as gold spent alone.
    Watch();
    Buy("StationGun", "UpgradeDamage");
    int alone = 0;
    EXPECT_TRUE(commits.Together({"gold", "weapon_global_damage"}, alone));
    EXPECT_EQ(alone, 0) << "gold spent in a commit of its own";

    // The upgrade's commit holds gold without map_save_data, so left in the list it would count
    // against the trap.
    commits.landed.clear();
    const Json& place = Layout()["traps"][0]["position"];
    Run("walkto " + std::to_string(place[0].get<float>()) + " " + std::to_string(place[1].get<float>()));
    ASSERT_TRUE(StepUntil([&] { return Run("find Map0/Room0/Trap0/Stand/PopUp")["active"].get<bool>(); }, 2.0f));
    StepSeconds(0.5f);  // the pop-in ends
    Run("click UnlockButton");
    StepSeconds(0.5f);
    ASSERT_EQ(Run("map traps")["traps"][0]["unlocked"], true);
    EXPECT_TRUE(commits.Together({"gold", "map_save_data"}, alone));
    EXPECT_EQ(alone, 0) << "gold spent in a commit of its own";
}

TEST_F(PurchaseCommitTest, AWeaponBoughtForDiamondsLandsWithItsPriceInOneCommit) {
    constexpr int SHOTGUN = 1;
    const std::string buttons = "HUD/Inventory/Panel/GunsPage/WeaponEquip/";
    StartAt(0);
    Run("pref set diamond 5000 int");
    Json record = Json::parse(Run("pref get map_save_data")["text"].get<std::string>());
    record["roomSaveDatas"][2]["isUnlocked"] = true;  // the inventory button shows with the third room
    Run("pref set map_save_data " + scenario::Quoted(record.dump()) + " text");
    // The edited record is stored first, then the game restarts on the same data dir to start with
    // the third room open.
    Close();
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(LoadMain());
    Run("click HUD/InventoryButton");
    Run("frames 1");
    Run("click Gun" + std::to_string(SHOTGUN));
    Watch();
    Run("click " + buttons + "InventoryUnlockButton");
    ASSERT_EQ(Run("inventory")["weapons"][SHOTGUN]["state"], "Unlocked");
    int alone = 0;
    EXPECT_TRUE(commits.Together({"diamond", "weapon_state_" + std::to_string(SHOTGUN)}, alone));
    // `alone` counts gold commits only, so this loop makes the same check for diamonds: each
    // commit with the diamond key must also hold weapon_state_1.
    for (const auto& c : commits.landed) {
        if (std::find(c.begin(), c.end(), "diamond") == c.end()) continue;
        EXPECT_NE(std::find(c.begin(), c.end(), "weapon_state_" + std::to_string(SHOTGUN)), c.end())
            << "diamonds spent in a commit of their own";
    }
}

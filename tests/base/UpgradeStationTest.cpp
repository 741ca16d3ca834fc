// The upgrade stations of the real map: what each button shows from the stored level and
// the environment's cap, how its look and a tap follow gold and the level counter, what a
// purchase raises and what its listeners read, and the guard post's station.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "MapWorld.h"
#include "base/GuardController.h"
#include "base/IUpgradeStat.h"
#include "base/UpgradeButton.h"
#include "base/UpgradeGuard.h"
#include "base/UpgradeInMap.h"
#include "base/UpgradeStationPrefab.h"
#include "data/MapObjectLevelLimitation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/Advertisements.h"
#include "support/FakeAds.h"

using map_test::MapWorld;

namespace {

// Counts how often an event is raised. It is bound by address, so it has to live until its
// observer is removed or the bus is no longer used.
struct Count {
    int calls = 0;
    void Hit() { ++calls; }
};

// Fixture for the stations. Build or Rebuild must run first, since the button lookup, prices and
// labels all read the map they make; the helpers then find a button by its object's name.
class UpgradeStationTest : public MapWorld {
protected:
    // The map on the stored progress set by `store` (gold, level counter, upgrade levels).
    void Build(const std::function<void()>& store = {}, const std::function<void(MapSaveData&)>& record = {}) {
        // Progress and record are stored before the map is made, so that the stations start on
        // them as they would after loading a saved game.
        if (store) store();
        StoreRecord(record);
        BuildMap();
        // The old entries point into the map that was there before, so they are dropped before the
        // new buttons are collected.
        buttons.clear();
        std::vector<UpgradeButton*> all;
        mapRoot->GetComponentsInChildren(all, true);
        for (UpgradeButton* b : all) buttons[b->GetGameObject().Name()] = b;
    }
    // Replaces the map so that one test can run many starting states. The Step between destroying
    // and building lets the old map and player go first; otherwise two maps would answer the same
    // events.
    void Rebuild(const std::function<void()>& store, const std::function<void(MapSaveData&)>& record = {}) {
        engine::Destroy(mapRoot);
        // StandAt creates a player for each case. `player` is cleared as well, so the next Rebuild
        // does not destroy the same object twice.
        if (player) engine::Destroy(&player->GetGameObject());
        player = nullptr;
        Step();
        Build(store, record);
    }
    // The zone of guard post 0's station.
    const engine::GameObject& GuardZone() const {
        return map->guard[0]->GetTransform().Find("StationGuard0")->Find("Zone")->GetGameObject();
    }
    UpgradeButton& Button(const std::string& name) {
        EXPECT_TRUE(buttons.count(name)) << name;
        return *buttons[name];
    }
    IUpgradeStat& Stat(const std::string& name) { return *Button(name).Stat(); }
    std::string Price(const std::string& name) { return Button(name).upgradeGold->GetText(); }
    std::string Level(const std::string& name) { return Button(name).upgradeLevel->GetText(); }
    // The player steps onto the station of `name` and its group pops up.
    void StandAt(const std::string& name) {
        // Climbs from the button to its "Upgrades" group, whose parent is the station. The player
        // is placed at the station's position, so the same helper serves the map's stations and
        // the guard's.
        const engine::Transform* zone = Button(name).GetTransform().GetParent();
        while (zone && zone->GetGameObject().Name() != "Upgrades") zone = zone->GetParent();
        ASSERT_NE(zone, nullptr);
        const glm::vec3 at = zone->GetParent()->Position();
        AddPlayer(at);
        // Three frames for the contact to be reported and the group to open before a test taps a
        // button.
        Step(3);
    }
    // Clicks through the event system instead of invoking the button's callback, so the tap takes
    // the path of a real one.
    void Tap(const std::string& name) { E().GetSubsystem<engine::EventSystem>().Click(Button(name).GetGameObject()); }
    // The refuse shake moves the button sideways over the next frames.
    bool Shakes(const std::string& name) {
        engine::Transform& t = Button(name).GetTransform();
        // The rest position is read before stepping, so this must be called right after the tap,
        // while the button has not moved yet.
        const float rest = t.LocalPosition().x;
        float moved = 0.0f;
        for (int i = 0; i < 20; ++i) {
            Step();
            moved = std::max(moved, std::abs(t.LocalPosition().x - rest));
        }
        return moved > 10.0f;
    }
    // A network that has a video, or none (the facade's own placeholder: nothing available).
    FakeAds* Network(bool present) {
        Korvane::Ads::Advertisements* ads = Korvane::Ads::Advertisements::Instance();
        FakeAds* fake = present ? ads->GetGameObject().AddComponent<FakeAds>() : nullptr;
        // With no network this sets null. The caller gets the same pointer and has to check it
        // before asking what was requested.
        ads->selectedAdvertiser = fake;
        return fake;
    }
    const MapObjectLevelLimitation& Caps() const { return *map->mapLimitation; }

    std::map<std::string, UpgradeButton*> buttons;
};

}  // namespace

// Each case rebuilds the map with one stored level and compares the button's label, price and look
// with the design tables.
TEST_F(UpgradeStationTest, EachButtonShowsItsNextLevelAndPriceFromTheStoredLevelUpToTheEnvironmentsCap) {
    Build();
    const MapObjectLevelLimitation& caps = Caps();  // an asset: outlives the maps
    const auto& stats = db->playerUpgradeData;
    const auto& weapon = db->weaponUpgradeData;
    struct Case {
        const char* button;
        // A plain function pointer, so that each case can name the PlayerSave setter of its own
        // statistic.
        void (*store)(int);
        int stored;
        std::string level;  // the label
        int price;          // -1: "MAX LEVEL"
    };
    // The label shows the stored level plus one, but the price index differs by table: health and
    // speed read the entry at the stored level, while damage, fire rate and traps read the one
    // after it. Fire rate stored at 2 shows level 3 and costs entry 3. The last two cases sit at
    // and past the cap: a cap of N is reached at stored level N - 1, and the label then stays at
    // N.
    const std::vector<Case> cases = {
        {"UpgradeHealth", PlayerSave::SetPlayerHealthLevel, 0, "HEALTH \n Level 1", stats.healthCost[0]},
        {"UpgradeSpeed", PlayerSave::SetPlayerSpeedLevel, 1, "SPEED \n Level 2", stats.speedCost[1]},
        {"UpgradeDamage", PlayerSave::SetWeaponGlobalDamageLevel, 0, "DAMAGE \n Level 1", weapon.damageUpgradeCost[1]},
        {"UpgradeFireRate", PlayerSave::SetWeaponGlobalFireRateLevel, 2, "FIRE RATE \n Level 3",
         weapon.fireRateUpgradeCost[3]},
        {"UpgradeTrap", PlayerSave::SetTrapLevel, 0, "TRAPS \n Level 1", db->trapData.upgradeCost[1]},
        {"UpgradeBarrier", PlayerSave::SetBarrierLevel, caps.barrierLevel - 1,
         "BARRICADE \n Level " + std::to_string(caps.barrierLevel), -1},
        // Stored past this environment's cap: shown complete, nothing read past the table, the level kept.
        {"UpgradeTrap", PlayerSave::SetTrapLevel, caps.trapLevel + 5,
         "TRAPS \n Level " + std::to_string(caps.trapLevel), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " stored " + std::to_string(c.stored));
        Rebuild([&] { c.store(c.stored); });
        EXPECT_EQ(Level(c.button), c.level);
        if (c.price < 0) {
            EXPECT_EQ(Price(c.button), UpgradeButton::MAX_LEVEL_TEXT);
            EXPECT_EQ(Button(c.button).Look(), UpgradeState::Max);
            // At the cap the button's target graphic is swapped for the "max" one, so press
            // effects act on the picture that is showing.
            EXPECT_EQ(Button(c.button).upgradeBtn->targetGraphic, Button(c.button).upgradeMax.Get());
        } else {
            EXPECT_EQ(Price(c.button), std::to_string(c.price));
            EXPECT_EQ(Button(c.button).Look(), UpgradeState::Available);
        }
        // Showing a level held down to the cap must not write it back: a level stored past this
        // environment's cap survives the visit.
        EXPECT_EQ(Stat(c.button).UpgradeLevel, c.stored) << "the stored level is kept as it is";
    }
}

// Each case sets gold, level counter and stored health level, taps once, and checks the look, the
// video request, the shake, the level, the event and the gold together.
TEST_F(UpgradeStationTest, TheLookAndATapFollowGoldAndTheLevelCounter) {
    enum class Video { None, Earned };
    struct Case {
        const char* name;
        int levelCounter;
        bool enoughGold;
        int storedLevel;  // of health; -1: one below the cap
        Video video;
        UpgradeState look;
        bool shakes;
        int levelsGained;
        bool goldTaken;
        const char* videoAsked;  // the placement asked of the network, or ""
    };
    // The counter starts at 0, so 5 is the sixth level and 6 the seventh. From there a player
    // short of gold is offered a video in place of a refusal.
    const std::vector<Case> cases = {
        {"short before the seventh level", 5, false, 0, Video::Earned, UpgradeState::Available, true, 0, false, ""},
        {"short from the seventh level, a video", 6, false, 0, Video::Earned, UpgradeState::Ads, false, 1, false,
         "rewarded:UpgradeStat"},
        {"short from the seventh level, no video", 6, false, 0, Video::None, UpgradeState::Ads, true, 0, false, ""},
        {"enough gold", 6, true, 0, Video::Earned, UpgradeState::Available, false, 1, true, ""},
        {"at the cap", 6, true, -1, Video::Earned, UpgradeState::Max, true, 0, false, ""},
    };
    Build();
    const int cap = Caps().playerHealthLevel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A stored level of cap - 1 is already complete, so it has no price.
        const int stored = c.storedLevel < 0 ? cap - 1 : c.storedLevel;
        const int price = stored < cap - 1 ? db->playerUpgradeData.healthCost[static_cast<size_t>(stored)] : 0;
        // One coin below the price is the tightest shortage. At the cap the price counts as 0 and
        // the player holds 1000, so the refusal there comes from the cap and not from the gold.
        const int gold = c.enoughGold ? price + 1000 : std::max(0, price - 1);
        Rebuild([&] {
            PlayerSave::SetCurrentGameLevel(c.levelCounter);
            PlayerSave::SetGold(gold);
            PlayerSave::SetPlayerHealthLevel(stored);
        });
        // Set after the rebuild and before the player steps on, so the station opens with the
        // case's network in place.
        FakeAds* ads = Network(c.video == Video::Earned);
        StandAt("UpgradeHealth");
        EXPECT_EQ(Button("UpgradeHealth").Look(), c.look);
        if (c.look == UpgradeState::Available) {
            EXPECT_EQ(Button("UpgradeHealth").upgradeGold->GetColor(),
                      c.enoughGold ? engine::Color::White() : engine::Color::Red());
        }
        Count heard;
        Observer::Instance().AddObserver(EventID::UpgradeStat, CallbackObserverVoid::Bind(&heard, &Count::Hit));
        Tap("UpgradeHealth");
        if (ads) {
            // Where the expected placement is empty the network must not have been asked at all,
            // even though it has a video ready.
            EXPECT_EQ(ads->asked.empty() ? "" : ads->asked.back(), std::string(c.videoAsked));
            // The reward is granted in every case with a network. Where no video was asked for, it
            // must change nothing, which the level and gold checks below confirm.
            ads->EarnReward();
        }
        // Comes before the other checks because it has to watch the frames that follow the tap.
        EXPECT_EQ(Shakes("UpgradeHealth"), c.shakes);
        EXPECT_EQ(PlayerSave::PlayerHealthLevel(), stored + c.levelsGained);
        EXPECT_EQ(heard.calls, c.levelsGained);
        // A level earned by video leaves the gold alone; only a paid purchase takes the price.
        EXPECT_EQ(PlayerSave::Gold(), c.goldTaken ? gold - price : gold);
        // `heard` belongs to this round of the loop, so its observer has to go before the next
        // round begins.
        Observer::Instance().RemoveObserver(EventID::UpgradeStat, CallbackObserverVoid::Bind(&heard, &Count::Hit));
    }
}

// The new level must be stored before the event is raised, because listeners read it back from the
// save while the event is running.
TEST_F(UpgradeStationTest, APurchaseRaisesItsEventOnceAndEveryListenerReadsTheNewLevel) {
    Build([] { PlayerSave::SetGold(100000); });
    Count barrier, defense;
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::UpgradeBarrier, CallbackObserverVoid::Bind(&barrier, &Count::Hit));
    bus.AddObserver(EventID::UpgradeDefense, CallbackObserverVoid::Bind(&defense, &Count::Hit));
    StandAt("UpgradeBarrier");
    Tap("UpgradeBarrier");
    Step();
    EXPECT_EQ(barrier.calls, 1);
    // Each barrier answers the one UpgradeBarrier event with an UpgradeDefense of its own, so the
    // count matches the list of barriers.
    EXPECT_EQ(defense.calls, static_cast<int>(map->barrierListSpawnable.size())) << "once per barrier standing";
    EXPECT_EQ(PlayerSave::BarrierLevel(), 1);
    // Every barrier is checked, since only those served first would show the old level if storing
    // came after raising.
    for (const auto& b : map->barrierListSpawnable)
        EXPECT_EQ(b->health->maximumHealth, db->barrierData.healthUpgradeStat[1])
            << b->GetGameObject().Path() << ": the first barrier to hear it too";
    EXPECT_EQ(Level("UpgradeBarrier"), "BARRICADE \n Level 2");
    // The purchase moved the level from 0 to 1, so the button now offers level 2 at entry 2 of the
    // cost table.
    EXPECT_EQ(Price("UpgradeBarrier"), std::to_string(db->barrierData.upgradeCost[2]));
    EXPECT_EQ(Level("UpgradeTrap"), "TRAPS \n Level 1") << "the other button of the station is untouched";
}

// The guard's station differs from the others: it appears only for levels above 0 and below the
// cap, and its label shows the guard's level itself, not the next one.
TEST_F(UpgradeStationTest, AGuardPostsStationStandsForAHiredGuardBelowTheCapAndLevelsHim) {
    Build();
    const int cap = Caps().guardLevel;
    const std::string name = UpgradeStationPrefab::GuardButtonName(0);
    // The three cases are no guard hired, a guard just hired, and a guard at the cap, where
    // nothing is left to sell.
    for (const int stored : {0, 1, cap}) {
        SCOPED_TRACE("guard level " + std::to_string(stored));
        Rebuild([] { PlayerSave::SetGold(100000); }, [&](MapSaveData& r) { r.guardSaveDatas[0].level = stored; });
        EXPECT_EQ(GuardZone().ActiveInHierarchy(), stored > 0 && stored < cap);
        EXPECT_EQ(Level(name), "GUARD \n Level " + std::to_string(stored)) << "a hired guard is level 1";
    }

    Rebuild([] { PlayerSave::SetGold(100000); });
    GuardController& guard = *map->guard[0];
    // Hiring (the unlock stand's part): the level moves and the guard tells of it.
    guard.level = 1;
    // Setting the level alone tells nobody; this event is what makes the station show itself and
    // read the new price.
    guard.updateData.Invoke(guard);
    Step();
    ASSERT_TRUE(GuardZone().ActiveInHierarchy()) << "the hired post turns into a station";
    // For a guard the price index is his current level: entry 1 takes him from level 1 to level 2.
    EXPECT_EQ(Price(name), std::to_string(db->guardUpgradeData.upgradeCost[1]));

    int heardAt = -1, heard = 0;
    const auto onUpgrade = [&](GuardController& g) {
        ++heard;
        // Keeps the level as it was during the call, so a guard that raised the event before
        // moving his level would show up as 1.
        heardAt = g.level;
    };
    guard.onUpgrade.AddListener(engine::Event<GuardController&>::Listener(onUpgrade));
    StandAt(name);
    const int gold = PlayerSave::Gold();
    Tap(name);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(heardAt, 2) << "the guard holds his new level when he hears of it";
    EXPECT_EQ(PlayerSave::Gold(), gold - db->guardUpgradeData.upgradeCost[1]);
    EXPECT_EQ(Level(name), "GUARD \n Level 2");
}

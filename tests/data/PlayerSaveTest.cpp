/*
 * Tests PlayerSave against the preference store behind it: values go in through its setters and
 * are read back through raw keys, or the other way round. That pins the key names and stored
 * numbers, which existing saves depend on. Tests that care about announcements call Listen first,
 * and the gold and diamond events raised afterwards collect in the fixture's log. The map data is
 * stored as a single JSON string, so its test also covers text that does not parse.
 */
#include <any>
#include <string>
#include <vector>

#include "data/PlayerSave.h"
#include "engine/base/Log.h"
#include "engine/store/Prefs.h"
#include "foundation/Observer.h"
#include "support/GameTestWorld.h"

using engine::Prefs;

namespace {

// Keeps events in arrival order with their integer payload. The callbacks receive only the
// payload, so each event has its own handler to supply the id.
struct EventLog {
    std::vector<std::pair<EventID, std::vector<int>>> seen;
    void OnGold(EventData d) { Record(EventID::GoldChange, d); }
    void OnDiamond(EventData d) { Record(EventID::DiamondChange, d); }
    void Record(EventID id, EventData d) {
        std::vector<int> values;
        // The cast throws unless the payload holds exactly an int, so a changed payload type fails
        // the test instead of being converted.
        for (const std::any& a : d) values.push_back(std::any_cast<int>(a));
        seen.emplace_back(id, values);
    }
};

class PlayerSaveTest : public testing_support::GameTestWorld {
protected:
    // Not part of the set-up: a test calls it before the setters whose events it wants to count.
    void Listen() {
        Observer::Instance().AddObserver(EventID::GoldChange, CallbackObserverParam::Bind(&events, &EventLog::OnGold));
        Observer::Instance().AddObserver(EventID::DiamondChange,
                                         CallbackObserverParam::Bind(&events, &EventLog::OnDiamond));
    }
    // Reads the whole store, so a comparison also notices keys the test does not name.
    std::vector<engine::PrefEntry> Dump() {
        std::vector<engine::PrefEntry> all;
        Prefs::Store()->ReadAll(all);
        return all;
    }
    EventLog events;
};

}  // namespace

TEST_F(PlayerSaveTest, InitDefaultOnAFreshStoreAndAgain) {
    Listen();
    PlayerSave::InitDefault();
    for (const char* key : {"current_game_level", "gold", "diamond", "player_health", "player_speed",
                            "weapon_global_damage", "weapon_global_firerate", "barrier", "trap"}) {
        EXPECT_TRUE(Prefs::HasKey(key)) << key;
        // The fallback of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(Prefs::GetInt(key, -1), 0) << key;
    }
    // Weapon 0 and skin 0 start at 2, while weapons 1 to 7 start at 1. Skin 1 gets no key at all,
    // as checked below.
    EXPECT_EQ(Prefs::GetInt("weapon_state_0"), 2);
    EXPECT_EQ(Prefs::GetInt("skin_state_0"), 2);
    for (int id = 1; id <= 7; ++id) EXPECT_EQ(Prefs::GetInt("weapon_state_" + std::to_string(id)), 1) << id;
    EXPECT_EQ(Prefs::GetInt("already_init"), 1);
    EXPECT_FALSE(Prefs::HasKey("drone"));
    EXPECT_FALSE(Prefs::HasKey("already_init_map_data"));
    EXPECT_FALSE(Prefs::HasKey("skin_state_1"));
    EXPECT_EQ(events.seen.size(), 2u) << "gold and diamond announce their totals on the way";

    // Progress made between the two calls: the second InitDefault must not reset any of it.
    PlayerSave::SetWeaponState(3, WeaponState::Golden);
    PlayerSave::SetWeaponState(5, WeaponState::Unlocked);
    PlayerSave::SetGold(40);
    const auto before = Dump();
    PlayerSave::InitDefault();
    const auto after = Dump();
    // Must stop the test on a mismatch, because the loop indexes both dumps with the same counter.
    // Comparing by position also needs ReadAll to return entries in a stable order.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].key, after[i].key);
        EXPECT_EQ(before[i].intValue, after[i].intValue) << before[i].key;
    }
    EXPECT_EQ(PlayerSave::GetWeaponState(3), WeaponState::Golden);
}

TEST_F(PlayerSaveTest, OnlyGoldAndDiamondRaiseTheTotalReadBack) {
    Listen();
    PlayerSave::SetGold(150);
    ASSERT_EQ(events.seen.size(), 1u);
    EXPECT_EQ(events.seen[0].first, EventID::GoldChange);
    EXPECT_EQ(events.seen[0].second, std::vector<int>{150});
    PlayerSave::SetDiamond(-3);  // no clamping: spenders check first
    ASSERT_EQ(events.seen.size(), 2u);
    EXPECT_EQ(events.seen[1], (std::pair<EventID, std::vector<int>>{EventID::DiamondChange, {-3}}));

    // The log listens to two events only, so a count that stays at 2 shows that these setters
    // raise neither of them.
    PlayerSave::SetPlayerSpeedLevel(2);
    PlayerSave::SetCurrentGameLevel(4);
    PlayerSave::SetIsDroneUnlocked(true);
    PlayerSave::SetWeaponIsUsing(6);
    EXPECT_EQ(events.seen.size(), 2u);
    EXPECT_EQ(PlayerSave::PlayerSpeedLevel(), 2);
    EXPECT_EQ(PlayerSave::GetWeaponIsUsing(), 6);
}

TEST_F(PlayerSaveTest, KeysAndBooleans) {
    // Only the id is filled in, because the key is formed from it: id 7 gives weapon_level_7.
    WeaponLocalData laser;
    laser.id = 7;
    SkinData pink;
    pink.id = 4;
    PlayerSave::SetWeaponLevel(laser, 2);
    PlayerSave::SetSkinState(pink, SkinState::Unlockable);
    PlayerSave::SetSkinIsUsing(pink);
    EXPECT_EQ(Prefs::GetInt("weapon_level_7"), 2);
    EXPECT_EQ(Prefs::GetInt("skin_state_4"), 1);
    EXPECT_EQ(Prefs::GetInt("skin_using"), 4);
    EXPECT_EQ(PlayerSave::GetSkinState(4), SkinState::Unlockable);

    char buffer[48];
    // The key is the prefix, an underscore and the id in decimal, with the minus sign of a
    // negative id kept.
    EXPECT_EQ(PlayerSave::ItemKey(buffer, "weapon_state", -12), "weapon_state_-12");

    // A boolean is true only when the stored value is exactly 1.
    for (int stored : {0, 1, 2, -1}) {
        // Written raw, because the setter takes a bool and cannot ask for 2 or -1.
        Prefs::SetInt("drone", stored);
        EXPECT_EQ(PlayerSave::IsDroneUnlocked(), stored == 1) << stored;
    }
    PlayerSave::SetAlreadyInitMapData(true);
    EXPECT_EQ(Prefs::GetInt("already_init_map_data"), 1);
    PlayerSave::SetAlreadyInitMapData(false);
    // False is stored as 0 rather than by removing the key, otherwise the fallback of -1 would
    // come back.
    EXPECT_EQ(Prefs::GetInt("already_init_map_data", -1), 0);
}

TEST_F(PlayerSaveTest, MapSaveDataRoundTripAndBadStoredText) {
    EXPECT_FALSE(PlayerSave::DeserializeMapSaveData()) << "absent";
    Prefs::SetString("map_save_data", "");
    EXPECT_FALSE(PlayerSave::DeserializeMapSaveData()) << "empty";

    MapSaveData m;
    m.roomSaveDatas = {{true}, {false}, {true}};
    m.blockerGoldReceived = {0, 12};
    PlayerSave::SerializeMapSaveData(m);
    EXPECT_EQ(Prefs::GetString("map_save_data"), m.ToJson());
    const auto loaded = PlayerSave::DeserializeMapSaveData();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, m);

    // Cut off in the middle of a literal, as an incomplete write would leave it.
    const std::string broken = "{\"roomSaveDatas\":[{\"isUnlocked\":tru";
    Prefs::SetString("map_save_data", broken);
    // Must exist before the call, since it has to be listening when the error is logged.
    engine::Log::Capture log;
    EXPECT_FALSE(PlayerSave::DeserializeMapSaveData());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "map_save_data"));
    EXPECT_EQ(Prefs::GetString("map_save_data"), broken) << "the stored text is left untouched";
}

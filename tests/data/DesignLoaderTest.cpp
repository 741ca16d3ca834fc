/*
 * Checks the loader of the design data from both sides: the shipped content must load and keep the
 * balance the game relies on, and damaged content must be refused with errors that name the file
 * and the place. Most bad input is made by editing the parsed shipped file, so that a case differs
 * from valid data in one respect; what a JSON value cannot hold is planted as text. `LoadText`
 * takes such texts, `ValidateDirectory` takes folders on disk, and `LoadInto` fills the asset
 * registry, after which the `Instance` lookups find the loaded data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/DesignLoader.h"
#include "engine/core/Asset.h"
#include "support/GameTestWorld.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::ordered_json;

// The macro has to be a string literal from the build, since it is joined to "/content" by literal
// concatenation. The path therefore does not depend on the working directory.
const std::string CONTENT_DIR = HOLDOUT_SOURCE_DIR "/content";

// Reads the file anew at each call. If it cannot be opened the result is empty, and the
// Json::parse in the callers throws, which fails the test.
std::string ShippedText() {
    std::ifstream in(CONTENT_DIR + "/design.json");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shipped file with `put` storing a marker where `raw` text goes: values the JSON
// library cannot hold (overflowing numbers, deep nesting) can only be planted as text.
std::string WithRaw(const std::function<void(Json&)>& put, const std::string& raw) {
    Json j = Json::parse(ShippedText());
    // `put` must store exactly @RAW@, as a value or as a key. Without it the search below finds
    // nothing and `replace` throws.
    put(j);
    std::string text = j.dump(2);
    // The quotes belong to the marker, so the replacement takes the place of the whole JSON
    // string. The raw text 4294967296 thus becomes a bare number, and a text has to bring its own
    // quotes.
    const std::string marker = "\"@RAW@\"";
    text.replace(text.find(marker), marker.size(), raw);
    return text;
}

// Nested(3, "1") gives [[[1]]]; with nothing inside, the innermost list is empty.
std::string Nested(size_t depth, const std::string& inside = "") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

// At global multiplier 1; the shotgun fires at a fixed pace and reads fireRate as pellets.
constexpr float SHOTGUN_SHOTS_PER_SECOND = 1.5f;
// The field fireRate means something different per kind. A shotgun with 6 pellets of damage 10
// gives 1.5 * 6 * 10 = 90, a flamethrower dealing 5 every 0.25 seconds gives 5 / 0.25 = 20, and a
// base weapon firing 2 shots of damage 10 a second gives 2 * 10 = 20. An id past the named kinds
// counts as a base weapon.
float DamagePerSecond(WeaponID kind, const Stats& s) {
    switch (kind) {
        case WeaponID::Shotgun: return SHOTGUN_SHOTS_PER_SECOND * std::trunc(s.fireRate) * s.damage;
        case WeaponID::Flamethrower:
        case WeaponID::LaserGun: return s.damage / s.fireRate;
        default: return s.damage * s.fireRate;
    }
}

// Adds nothing of its own. The first test takes the asset registry from the world's engine; the
// others work through DesignLoader's static functions alone.
class DesignLoaderTest : public testing_support::GameTestWorld {};

}  // namespace

TEST_F(DesignLoaderTest, ShippedContentPassesAndHoldsWhatTheGameNeeds) {
    std::vector<std::string> errors;
    // Stops the test on failure, because everything after it reads the loaded data. The first
    // error is shown if there is one.
    ASSERT_TRUE(DesignLoader::LoadInto(E().GetSubsystem<engine::AssetRegistry>(), CONTENT_DIR, errors))
        << (errors.empty() ? "" : errors[0]);
    const GameDatabase* db = GameDatabase::Instance();
    ASSERT_NE(db, nullptr);

    ASSERT_EQ(db->weaponList.size(), 8u);
    EXPECT_FALSE(db->GetWeaponDataListWithFilter(true, false).empty()) << "at least one premium weapon";
    ASSERT_EQ(db->skinDatas.size(), 7u);
    // The -1 handed in serves as the fallback, so getting anything else back shows that the skin
    // has the bonus.
    EXPECT_NE(db->skinDatas[4].GetBonus(SkinBonusType::Gold, -1.0f), -1.0f) << "the fifth skin pays a gold bonus";
    EXPECT_EQ(db->weaponUpgradeData.weaponMat.size(), 3u);

    std::vector<ZombieData*> zombies;
    E().GetSubsystem<engine::AssetRegistry>().FindAll(zombies);
    // The references to the first three kinds below depend on this count.
    ASSERT_GE(zombies.size(), 3u);
    EXPECT_EQ(zombies[0]->Name(), zombies[0]->zombieName);
    // Sums the explosive damage over the environments, so a kind counts if it explodes in at least
    // one of them.
    EXPECT_TRUE(std::any_of(zombies.begin(), zombies.end(), [](ZombieData* z) {
        return std::accumulate(z->explosiveDamage.begin(), z->explosiveDamage.end(), 0) > 0;
    })) << "an exploding kind";

    // Kinds in pool order: an ordinary walker, a fast weak runner, a swollen slow tough exploder.
    const ZombieData& walker = *zombies[0];
    const ZombieData& runner = *zombies[1];
    const ZombieData& exploder = *zombies[2];
    for (size_t env = 0; env < 3; ++env) {
        EXPECT_GT(runner.moveSpeed[env], walker.moveSpeed[env]) << env;
        EXPECT_LT(runner.health[env], walker.health[env]) << env;
        EXPECT_LT(exploder.moveSpeed[env], walker.moveSpeed[env]) << env;
        EXPECT_GT(exploder.health[env], walker.health[env]) << env;
        EXPECT_GT(exploder.explosiveDamage[env], 0) << env;
    }
    for (const ZombieData* z : zombies) {
        // A new player outlives five blows of any kind.
        EXPECT_GE(z->damageDealtToPlayer, 1) << z->zombieName;
        // Strictly less than a fifth: with a starting health of 100 a blow must stay below 20, so
        // five of them cannot reach 100.
        EXPECT_LT(z->damageDealtToPlayer, db->playerUpgradeData.healthStat[0] / 5) << z->zombieName;
    }

    // The waves, by displayed level: a handful of walkers first, a fight at 5, the boss at 10,
    // every boss level above the level before it, and an endless pool of five rows of every
    // kind, each at least the first boss's size.
    const auto& waves = db->mapData.zombieSpawnAmount;
    // The fixed levels read below and the step back over the last five rows need a list at least
    // this long.
    ASSERT_GE(waves.size(), 30u);
    // Levels count from 1 as displayed, so level 1 is row 0, and level 0 must not be asked for. A
    // row may list fewer than three kinds; those left out count as 0.
    auto count = [&](size_t level, size_t kind) {
        const auto& row = waves[level - 1].zombieType;
        return kind < row.size() ? row[kind] : 0;
    };
    auto total = [&](size_t level) { return count(level, 0) + count(level, 1) + count(level, 2); };
    // The total equals the number of walkers only if the other two kinds are absent from the first
    // level.
    EXPECT_EQ(total(1), count(1, 0));
    EXPECT_GE(total(1), 3);
    EXPECT_LE(total(1), 6);
    EXPECT_GE(total(5), 2 * total(1));
    EXPECT_GE(total(10), 4 * total(1));
    for (size_t kind = 0; kind < 3; ++kind) EXPECT_GE(count(10, kind), 3) << kind;
    // Looks at levels 10, 20, 30 and so on up to the last wave, each against the one just before
    // it.
    for (size_t boss = 10; boss <= waves.size(); boss += 10) EXPECT_GT(total(boss), total(boss - 1)) << boss;
    int smallest = total(waves.size()), largest = smallest;
    // Covers the last five rows: with 30 waves these are levels 26 to 30.
    for (size_t level = waves.size() - 4; level <= waves.size(); ++level) {
        for (size_t kind = 0; kind < 3; ++kind) EXPECT_GT(count(level, kind), 0) << level;
        EXPECT_GE(total(level), total(10)) << level;
        smallest = std::min(smallest, total(level));
        largest = std::max(largest, total(level));
    }
    // At most one and a half times the smallest, in whole numbers: with a smallest row of 41 the
    // largest may be 61.
    EXPECT_LE(largest, 3 * smallest / 2) << "the endless rows are alike in size";

    for (int env = 0; env < 3; ++env) {
        const MapObjectLevelLimitation* caps = MapObjectLevelLimitation::ForEnvironment(env);
        ASSERT_NE(caps, nullptr);
        EXPECT_EQ(caps->Name(), "MapObjectLevelLimitation_" + std::to_string(env));
    }
    // There are three environments, 0 to 2, so 3 must give null and not the last one's caps.
    EXPECT_EQ(MapObjectLevelLimitation::ForEnvironment(3), nullptr);

    // Every weapon, read its own way, deals damage per second within a quarter of the band
    // of the base weapons at the same level, and the variants grow with level.
    const WeaponID variants[] = {WeaponID::Shotgun, WeaponID::Flamethrower, WeaponID::LaserGun};
    const auto isVariant = [&](WeaponID id) {
        return std::find(std::begin(variants), std::end(variants), id) != std::end(variants);
    };
    for (size_t level = 0; level < 3; ++level) {
        // Starting values that the first base weapon replaces; the band is then the lowest and
        // highest damage per second at this level.
        float low = 1e9f, high = 0.0f;
        for (const WeaponLocalData& w : db->weaponList) {
            ASSERT_GT(w.stats.size(), level) << w.itemName;
            // The variants are left out of the band, otherwise they would be measured against
            // themselves.
            if (isVariant(static_cast<WeaponID>(w.id))) continue;
            low = std::min(low, DamagePerSecond(static_cast<WeaponID>(w.id), w.stats[level]));
            high = std::max(high, DamagePerSecond(static_cast<WeaponID>(w.id), w.stats[level]));
        }
        for (WeaponID id : variants) {
            // Indexing by id works because the loader insists that a weapon's id is its position
            // in the list.
            const WeaponLocalData& w = db->weaponList[static_cast<size_t>(id)];
            const float dps = DamagePerSecond(id, w.stats[level]);
            // If the base weapons range from 20 to 40, a variant has to lie between 15 and 50.
            EXPECT_GE(dps, 0.75f * low) << w.itemName << " at level " << level;
            EXPECT_LE(dps, 1.25f * high) << w.itemName << " at level " << level;
            // The first level has no lower one to compare with.
            if (level > 0) {
                EXPECT_GT(dps, DamagePerSecond(id, w.stats[level - 1])) << w.itemName << " at level " << level;
            }
        }
    }
    ASSERT_NE(TutorialSettings::Instance(), nullptr);
    EXPECT_FALSE(TutorialSettings::Instance()->skipTutorial);

    // A second load replaces the first set instead of adding to it.
    ASSERT_TRUE(DesignLoader::LoadInto(E().GetSubsystem<engine::AssetRegistry>(), CONTENT_DIR, errors));
    std::vector<GameDatabase*> databases;
    E().GetSubsystem<engine::AssetRegistry>().FindAll(databases);
    // A count of two would mean that the first set was left in the registry.
    EXPECT_EQ(databases.size(), 1u);
    EXPECT_EQ(GameDatabase::Instance(), databases[0]);
}

TEST_F(DesignLoaderTest, EveryBrokenRuleNamesFileAndPath) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        const char* expected;  // a fragment of the error line after the file name
    };
    // An edit changes the parsed file in place, and the fragment holds the JSON path with indexes
    // from 0. Erasing entry 7 of the eight weapons leaves seven, one too few. The layout name with
    // a NUL byte is built with its length of 20, that is 14 characters, the NUL and 5 more;
    // without the length the string would end at the NUL and be an ordinary name.
    const Case cases[] = {
        {"weapon id off its position", [](Json& j) { j["gameDatabase"]["weaponList"][3]["id"] = 4; },
         "gameDatabase.weaponList[3].id: expected 3"},
        {"too few weapons", [](Json& j) { j["gameDatabase"]["weaponList"].erase(7); },
         "gameDatabase.weaponList: expected at least 8 entries"},
        {"too few skins",
         [](Json& j) {
             // Later entries move down after an erase, so taking entry 4 three times removes the
             // fifth, sixth and seventh skin and leaves four.
             for (int i = 0; i < 3; ++i) j["gameDatabase"]["skinDatas"].erase(4);
         },
         "gameDatabase.skinDatas: expected at least 5 entries"},
        {"missing field", [](Json& j) { j["gameDatabase"]["weaponList"][0].erase("unlockGoldCost"); },
         "gameDatabase.weaponList[0].unlockGoldCost: missing"},
        {"wrong type", [](Json& j) { j["gameDatabase"]["weaponList"][1]["isPremium"] = "yes"; },
         "gameDatabase.weaponList[1].isPremium: expected true or false"},
        {"unknown key", [](Json& j) { j["gameDatabase"]["trapData"]["upgradeCosts"] = Json::array(); },
         "gameDatabase.trapData.upgradeCosts: unknown key"},
        {"negative price", [](Json& j) { j["gameDatabase"]["barrierData"]["upgradeCost"][2] = -5; },
         "gameDatabase.barrierData.upgradeCost[2]: expected a whole number >= 0"},
        {"unknown bonus",
         [](Json& j) { j["gameDatabase"]["skinDatas"][1]["skinBonusValues"][0]["skinBonusType"] = "Luck"; },
         "skinBonusValues[0].skinBonusType: expected one of Health"},
        {"health table short of the cap",
         [](Json& j) { j["gameDatabase"]["playerUpgradeData"]["healthStat"].erase(14); },
         "gameDatabase.playerUpgradeData.healthStat: expected at least 15 entries"},
        {"damage price read at level + 1",
         [](Json& j) { j["gameDatabase"]["weaponUpgradeData"]["damageUpgradeCost"].erase(14); },
         "damageUpgradeCost: expected at least 15 entries"},
        {"cap falling between environments", [](Json& j) { j["mapObjectLevelLimitation"][2]["trapLevel"] = 2; },
         "mapObjectLevelLimitation[2].trapLevel: expected at least 6"},
        {"caps for two environments", [](Json& j) { j["mapObjectLevelLimitation"].erase(2); },
         "mapObjectLevelLimitation: expected 3 entries"},
        {"zombie list per environment", [](Json& j) { j["zombieData"][1]["moveSpeed"].erase(2); },
         "zombieData[1].moveSpeed: expected 3 entries (one per environment), found 2"},
        {"wave counting a kind that does not exist",
         [](Json& j) { j["gameDatabase"]["mapData"]["zombieSpawnAmount"][40]["zombieType"].push_back(1); },
         "zombieSpawnAmount[40].zombieType: expected at most 3 entries"},
        {"too few waves",
         [](Json& j) {
             // Replaces the whole list by a single wave of one zombie.
             j["gameDatabase"]["mapData"]["zombieSpawnAmount"] = Json::array({Json{{"zombieType", {1}}}});
         },
         "zombieSpawnAmount: expected at least 5 entries"},
        {"two map layouts", [](Json& j) { j["gameDatabase"]["mapData"]["map"].erase(2); },
         "gameDatabase.mapData.map: expected 3 entries"},
        {"no layout for the first environment", [](Json& j) { j["gameDatabase"]["mapData"]["map"][0] = ""; },
         "gameDatabase.mapData.map[0]: expected the layout file of environment 0"},
        {"layout outside the content folder",
         [](Json& j) { j["gameDatabase"]["mapData"]["map"][1] = "maps/../../secrets.json"; },
         "gameDatabase.mapData.map[1]: expected a layout file inside the content folder"},
        {"layout name ending early at a NUL byte",
         [](Json& j) { j["gameDatabase"]["mapData"]["map"][1] = std::string("maps/env0.json\0.json", 20); },
         "gameDatabase.mapData.map[1]: expected a layout file inside the content folder"},
        {"layout by absolute path", [](Json& j) { j["gameDatabase"]["mapData"]["map"][2] = "/etc/env2.json"; },
         "gameDatabase.mapData.map[2]: expected a layout file inside the content folder"},
        {"one layout for two environments",
         [](Json& j) { j["gameDatabase"]["mapData"]["map"][1] = j["gameDatabase"]["mapData"]["map"][0]; },
         "gameDatabase.mapData.map[1]: expected a layout of its own"},
        {"blocker list off the rooms",
         [](Json& j) { j["gameDatabase"]["mapData"]["defaultMapSaveData"][1]["blockerGoldReceived"].push_back(0); },
         "defaultMapSaveData[1].blockerGoldReceived: expected 4 entries"},
        {"start room closed",
         [](Json& j) {
             // Room 0 is where play starts, so a default save that has it locked must be refused.
             j["gameDatabase"]["mapData"]["defaultMapSaveData"][0]["roomSaveDatas"][0]["isUnlocked"] = false;
         },
         "defaultMapSaveData[0].roomSaveDatas[0].isUnlocked: expected true"},
        {"default guard above the cap",
         [](Json& j) { j["gameDatabase"]["mapData"]["defaultMapSaveData"][0]["guardSaveDatas"][0]["level"] = 9; },
         "defaultMapSaveData[0].guardSaveDatas[0].level: expected at most 3"},
        {"float where a whole number goes",
         [](Json& j) { j["gameDatabase"]["trapData"]["damageUpgradeStat"][0] = 2.5; },
         "gameDatabase.trapData.damageUpgradeStat[0]: expected a 32-bit whole number"},
    };
    // Parsed once and copied for each case, so that one edit does not carry over into the next.
    const Json shipped = Json::parse(ShippedText());
    for (const Case& c : cases) {
        Json j = shipped;
        c.edit(j);
        DesignContent content;
        std::vector<std::string> errors;
        EXPECT_FALSE(DesignLoader::LoadText(j.dump(), "content/design.json", content, errors)) << c.name;
        ASSERT_FALSE(errors.empty()) << c.name;
        // One edit may break several rules, so the expected line may stand anywhere in the list.
        // Comparing rfind at position 0 with 0 tests that the line starts with the file name.
        const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.rfind("content/design.json: ", 0) == 0 && e.find(c.expected) != std::string::npos;
        });
        EXPECT_TRUE(named) << c.name << ": first error was " << errors[0];
        EXPECT_FALSE(content.gameDatabase) << "nothing is handed out on failure";
    }
}

TEST_F(DesignLoaderTest, SyntaxAndFileErrorsSayWhere) {
    DesignContent content;
    std::vector<std::string> errors;
    EXPECT_FALSE(
        DesignLoader::LoadText("{\n  \"gameDatabase\": {\n    \"weaponList\": [1,,2]\n", "d.json", content, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("d.json:3:22: not valid JSON", 0), 0u) << errors[0];

    // Emptied before each call, so that the count of one speaks for that call alone.
    errors.clear();
    EXPECT_FALSE(DesignLoader::ValidateDirectory("/no/such/dir", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/no/such/dir/design.json: cannot be read"), std::string::npos) << errors[0];

    testing_support::TempDir tmp;
    // A folder bearing the name of the data file: it exists, but must be reported as a directory
    // and not as unreadable.
    std::filesystem::create_directory(tmp / "design.json");
    errors.clear();
    EXPECT_FALSE(DesignLoader::ValidateDirectory(tmp.Path(), errors));
    ASSERT_EQ(errors.size(), 1u);
    // The message starts with the path, so joining the folder with the rest of the text gives the
    // whole expected line.
    EXPECT_EQ(errors[0], tmp / "design.json: is a directory; expected the design data file (content/design.json)");

    // Sparse, so the test writes nothing of that size.
    std::filesystem::create_directory(tmp / "big");
    // The file has to exist before resize_file can lengthen it, and the stream is closed first.
    std::ofstream(tmp / "big/design.json").close();
    std::filesystem::resize_file(tmp / "big/design.json", DesignLoader::MAX_FILE_BYTES + 1);
    errors.clear();
    EXPECT_FALSE(DesignLoader::ValidateDirectory(tmp / "big", errors));
    ASSERT_EQ(errors.size(), 1u);
    // 64 * 1024 * 1024 is 67108864, and the file is one byte longer. The size alone must settle
    // the matter, before any parsing.
    EXPECT_NE(errors[0].find("big/design.json: is 67108865 bytes, more than the 64 MiB"), std::string::npos)
        << errors[0];
}

TEST_F(DesignLoaderTest, HostileFilesGiveBoundedNamedErrors) {
    // Opens six levels; the seventh is the value of damage.
    const std::string toDamage = R"({"gameDatabase": {"weaponList": [{"stats": [{"damage": )";
    // The text above already uses six levels, so limit - 6 further brackets are still read and the
    // next one is refused. With a limit of 64 that is the 59th bracket, at column toDamage.size()
    // + 59, which is what the sum in the second case yields.
    const size_t limit = DesignLoader::MAX_NESTING;
    struct Case {
        const char* name;
        std::string text;
        std::string expected;  // a fragment of one error line
    };
    // Positions count bytes from 1: in the text with the byte FF, the quote of the value is column
    // 14, a and b are 15 and 16, and the bad byte is 17. Quoted input is cut to EXCERPT_BYTES, and
    // for a text the opening quote uses up one of them, hence the - 1. The 30-digit integer fits
    // no 64-bit type, so it is read and quoted as a double, while 4294967296 is 2 to the power of
    // 32 and is quoted unchanged.
    const Case cases[] = {
        {"nesting as the whole file", Nested(100000), "d.json:1:65: nested deeper than 64 levels"},
        {"nesting as a field value", toDamage + Nested(10000, "1") + "}]}]}}",
         "d.json:1:" + std::to_string(toDamage.size() + limit - 6 + 1) + ": nested deeper than 64 levels"},
        {"nesting at the limit is read, and quoted cut", toDamage + Nested(limit - 6) + "}]}]}}",
         "weaponList[0].stats[0].damage: expected a 32-bit whole number, found " +
             std::string(DesignLoader::EXCERPT_BYTES, '[') + "..."},
        {"brackets inside a text do not nest",
         WithRaw([](Json& j) { j["gameDatabase"]["weaponList"][1]["isPremium"] = "@RAW@"; },
                 "\"\\\"" + std::string(100, '[') + "\""),
         "weaponList[1].isPremium: expected true or false, found \"\\\"[[["},
        {"number beyond a double", R"({"gameDatabase": 1e309})",
         "d.json:1:18: not valid JSON: number out of range (a double holds at most about 1.8e308), found 1e309"},
        {"negative number beyond a double", "{\n \"x\": [1, -1e309]}",
         "d.json:2:11: not valid JSON: number out of range"},
        {"huge integer for a whole number",
         WithRaw([](Json& j) { j["gameDatabase"]["weaponList"][0]["unlockGoldCost"] = "@RAW@"; },
                 "123456789012345678901234567890"),
         "weaponList[0].unlockGoldCost: expected a 32-bit whole number, found 1.2345678901234568e+29"},
        {"integer past 32 bits",
         WithRaw([](Json& j) { j["gameDatabase"]["weaponList"][0]["unlockGoldCost"] = "@RAW@"; }, "4294967296"),
         "weaponList[0].unlockGoldCost: expected a 32-bit whole number, found 4294967296"},
        {"long text for true or false",
         WithRaw([](Json& j) { j["gameDatabase"]["weaponList"][1]["isPremium"] = "@RAW@"; },
                 "\"" + std::string(1000000, 'x') + "\""),
         "weaponList[1].isPremium: expected true or false, found \"" +
             std::string(DesignLoader::EXCERPT_BYTES - 1, 'x') + "..."},
        {"long unknown key",
         WithRaw([](Json& j) { j["gameDatabase"]["trapData"]["@RAW@"] = 1; }, "\"" + std::string(100000, 'k') + "\""),
         "trapData." + std::string(DesignLoader::EXCERPT_BYTES, 'k') + "...: unknown key"},
        {"bytes that are not UTF-8", "{\"tutorial\": \"ab\xff\"}",
         "d.json:1:17: not valid JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
         "last read: '\"ab\\xFF'"},
        {"a long text read before a broken byte", "{\"tutorial\": \"" + std::string(100000, 'a') + "\xff\"}",
         "d.json:1:100015: not valid JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; "
         "last read: '\"" +
             std::string(DesignLoader::EXCERPT_BYTES - 1, 'a') + "...'"},
        {"empty file", "", "d.json:1:1: not valid JSON: syntax error while parsing value - unexpected end of input"},
        {"a list for the whole file", "[1, 2]", "d.json: (top level): expected an object, found [1,2]"},
        // Found by the design fuzzer: a line feed in a key split its error line in two.
        {"a line feed in an unknown key",
         WithRaw([](Json& j) { j["gameDatabase"]["trapData"]["@RAW@"] = 1; }, "\"at\\ntack\\r\""),
         "trapData.at\\x0Atack\\x0D: unknown key"},
        {"a raw line feed in a text", "{\"tutorial\": \"a\nb\"}", "last read: '\"a<U+000A>'"},
    };
    for (const Case& c : cases) {
        DesignContent content;
        std::vector<std::string> errors;
        EXPECT_FALSE(DesignLoader::LoadText(c.text, "d.json", content, errors)) << c.name;
        ASSERT_FALSE(errors.empty()) << c.name;
        // Tests the start only up to the file name, because some errors go on with a line and
        // column and others with a JSON path.
        const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.rfind("d.json", 0) == 0 && e.find(c.expected) != std::string::npos;
        });
        EXPECT_TRUE(named) << c.name << ": first error was " << errors[0];
        for (const std::string& e : errors) {
            // The inputs reach a million characters, so this bound holds only if quoted values and
            // keys are shortened.
            EXPECT_LT(e.size(), 300u) << c.name << ": " << e.substr(0, 300);
            // A line break taken over from the input would make one error look like two, so it has
            // to come out escaped, as \x0A or <U+000A>.
            EXPECT_EQ(e.find_first_of("\r\n"), std::string::npos) << c.name << ": one line per error: " << e;
        }
        // The console sends these lines as JSON text, which must be valid UTF-8.
        EXPECT_NO_THROW(static_cast<void>(Json(errors).dump())) << c.name;
        // A refused text must leave the content empty, so that a caller cannot go on with half of
        // it.
        EXPECT_FALSE(content.gameDatabase) << c.name;
    }
}

TEST_F(DesignLoaderTest, FireRateIsCheckedAsEachWeaponKindReadsIt) {
    struct Case {
        size_t weapon;
        double fireRate;
        const char* expected;  // nullptr: accepted
    };
    // For the three ways of reading the rate, values on a limit are accepted and values beyond it
    // are refused: 1 and 12 pellets pass but 13 does not, 0.05 and 2 seconds pass but 0.04 and 2.5
    // do not, 0.1 and 30 shots pass but 0.05 and 31 do not. The value 12 is good for weapon 1 and
    // bad for weapon 5, so a single range for the field would not do.
    const Case cases[] = {
        {1, 1.2,
         "weaponList[1].stats[0].fireRate: expected the pellets per shot, as the shotgun reads it: a whole "
         "number from 1 to 12, found 1.2"},
        {1, 13, "weaponList[1].stats[0].fireRate: expected the pellets per shot"},
        {1, 1, nullptr},
        {1, 12, nullptr},
        {5, 12,
         "weaponList[5].stats[0].fireRate: expected the seconds between damage ticks, as the flamethrower and "
         "the laser gun read it: a number from 0.05 to 2, found 12"},
        {5, 0.04, "weaponList[5].stats[0].fireRate: expected the seconds between damage ticks"},
        {7, 2.5, "weaponList[7].stats[0].fireRate: expected the seconds between damage ticks"},
        {5, 2, nullptr},
        {7, 0.05, nullptr},
        {0, 31,
         "weaponList[0].stats[0].fireRate: expected the shots per second, as a base weapon reads it: a number "
         "from 0.1 to 30, found 31"},
        {3, 0.05, "weaponList[3].stats[0].fireRate: expected the shots per second"},
        {6, 30, nullptr},
        {2, 0.1, nullptr},
        {8, 31, "weaponList[8].stats[0].fireRate: expected the shots per second"},  // past the named kinds
        {8, 1.2, nullptr},
    };
    const Json shipped = Json::parse(ShippedText());
    for (const Case& c : cases) {
        Json j = shipped;
        // A reference into the copy, so the changes below end up in the text that is loaded.
        Json& weapons = j["gameDatabase"]["weaponList"];
        // Index 8 lies past the shipped weapons. A copy of weapon 0 is added for it and given the
        // id 8, since an id that differs from its position would be an error of its own.
        if (c.weapon >= weapons.size()) {
            weapons.push_back(weapons[0]);
            weapons.back()["id"] = c.weapon;
        }
        // The rate is a double here, so 12 is written as 12.0; a whole number of pellets is judged
        // by its value and not by its spelling.
        weapons[c.weapon]["stats"][0]["fireRate"] = c.fireRate;
        DesignContent content;
        std::vector<std::string> errors;
        const bool loaded = DesignLoader::LoadText(j.dump(), "d.json", content, errors);
        const std::string at = "weapon " + std::to_string(c.weapon) + " fireRate " + std::to_string(c.fireRate);
        if (!c.expected) {
            EXPECT_TRUE(loaded) << at << ": " << (errors.empty() ? "" : errors[0]);
            continue;
        }
        EXPECT_FALSE(loaded) << at;
        // Exactly one line: a wrong rate is reported once, and neither the edit nor the added
        // weapon breaks another rule.
        ASSERT_EQ(errors.size(), 1u) << at;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << at << ": " << errors[0];
    }
}

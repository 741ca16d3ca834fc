#include "data/DesignLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "support/GameTestWorld.h"

namespace {

using Json = nlohmann::ordered_json;

const std::string CONTENT_DIR = HOLDOUT_SOURCE_DIR "/content";

std::string ShippedText() {
    std::ifstream in(CONTENT_DIR + "/design.json");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class DesignLoaderTest : public testing_support::GameTestWorld {};

}  // namespace

TEST_F(DesignLoaderTest, ShippedContentPassesAndHoldsWhatTheGameNeeds) {
    std::vector<std::string> errors;
    ASSERT_TRUE(DesignLoader::LoadInto(E().GetSubsystem<engine::AssetRegistry>(), CONTENT_DIR, errors))
        << (errors.empty() ? "" : errors[0]);
    const GameDatabase* db = GameDatabase::Instance();
    ASSERT_NE(db, nullptr);

    ASSERT_EQ(db->weaponList.size(), 8u);
    EXPECT_FALSE(db->GetWeaponDataListWithFilter(true, false).empty()) << "at least one premium weapon";
    ASSERT_EQ(db->skinDatas.size(), 7u);
    EXPECT_NE(db->skinDatas[4].GetBonus(SkinBonusType::Gold, -1.0f), -1.0f) << "the fifth skin pays a gold bonus";
    EXPECT_EQ(db->weaponUpgradeData.weaponMat.size(), 3u);

    std::vector<ZombieData*> zombies;
    E().GetSubsystem<engine::AssetRegistry>().FindAll(zombies);
    ASSERT_GE(zombies.size(), 3u);
    EXPECT_EQ(zombies[0]->Name(), zombies[0]->zombieName);
    EXPECT_TRUE(std::any_of(zombies.begin(), zombies.end(), [](ZombieData* z) {
        return std::accumulate(z->explosiveDamage.begin(), z->explosiveDamage.end(), 0) > 0;
    })) << "an exploding kind";

    // The waves grow in size and in kinds.
    const auto& waves = db->mapData.zombieSpawnAmount;
    ASSERT_GE(waves.size(), 60u);
    auto total = [](const ZombieSpawnAmount& w) {
        return std::accumulate(w.zombieType.begin(), w.zombieType.end(), 0);
    };
    for (size_t i = 1; i < waves.size(); ++i) {
        EXPECT_GE(total(waves[i]), total(waves[i - 1])) << "wave " << i;
        EXPECT_GE(waves[i].zombieType.size(), waves[i - 1].zombieType.size()) << "wave " << i;
    }
    EXPECT_EQ(waves.front().zombieType.size(), 1u);
    EXPECT_EQ(waves.back().zombieType.size(), zombies.size());

    for (int env = 0; env < 3; ++env) {
        const MapObjectLevelLimitation* caps = MapObjectLevelLimitation::ForEnvironment(env);
        ASSERT_NE(caps, nullptr);
        EXPECT_EQ(caps->Name(), "MapObjectLevelLimitation_" + std::to_string(env));
    }
    EXPECT_EQ(MapObjectLevelLimitation::ForEnvironment(3), nullptr);
    ASSERT_NE(TutorialSettings::Instance(), nullptr);
    EXPECT_FALSE(TutorialSettings::Instance()->skipTutorial);

    // A second load replaces the first set instead of adding to it.
    ASSERT_TRUE(DesignLoader::LoadInto(E().GetSubsystem<engine::AssetRegistry>(), CONTENT_DIR, errors));
    std::vector<GameDatabase*> databases;
    E().GetSubsystem<engine::AssetRegistry>().FindAll(databases);
    EXPECT_EQ(databases.size(), 1u);
    EXPECT_EQ(GameDatabase::Instance(), databases[0]);
}

TEST_F(DesignLoaderTest, EveryBrokenRuleNamesFileAndPath) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        const char* expected;  // a fragment of the error line after the file name
    };
    const Case cases[] = {
        {"weapon id off its position", [](Json& j) { j["gameDatabase"]["weaponList"][3]["id"] = 4; },
         "gameDatabase.weaponList[3].id: expected 3"},
        {"too few weapons", [](Json& j) { j["gameDatabase"]["weaponList"].erase(7); },
         "gameDatabase.weaponList: expected at least 8 entries"},
        {"too few skins",
         [](Json& j) {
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
             j["gameDatabase"]["mapData"]["zombieSpawnAmount"] = Json::array({Json{{"zombieType", {1}}}});
         },
         "zombieSpawnAmount: expected at least 5 entries"},
        {"two map templates", [](Json& j) { j["gameDatabase"]["mapData"]["map"].erase(2); },
         "gameDatabase.mapData.map: expected 3 entries"},
        {"blocker list off the rooms",
         [](Json& j) { j["gameDatabase"]["mapData"]["defaultMapSaveData"][1]["blockerGoldReceived"].push_back(0); },
         "defaultMapSaveData[1].blockerGoldReceived: expected 4 entries"},
        {"start room closed",
         [](Json& j) {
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
    const Json shipped = Json::parse(ShippedText());
    for (const Case& c : cases) {
        Json j = shipped;
        c.edit(j);
        DesignContent content;
        std::vector<std::string> errors;
        EXPECT_FALSE(DesignLoader::LoadText(j.dump(), "content/design.json", content, errors)) << c.name;
        ASSERT_FALSE(errors.empty()) << c.name;
        const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.rfind("content/design.json: ", 0) == 0 && e.find(c.expected) != std::string::npos;
        });
        EXPECT_TRUE(named) << c.name << ": first error was " << errors[0];
        EXPECT_FALSE(content.gameDatabase) << "nothing is handed out on failure";
    }
}

TEST_F(DesignLoaderTest, SyntaxErrorsGiveLineAndColumn) {
    DesignContent content;
    std::vector<std::string> errors;
    EXPECT_FALSE(
        DesignLoader::LoadText("{\n  \"gameDatabase\": {\n    \"weaponList\": [1,,2]\n", "d.json", content, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("d.json:3:22: not valid JSON", 0), 0u) << errors[0];

    errors.clear();
    EXPECT_FALSE(DesignLoader::ValidateDirectory("/no/such/dir", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/no/such/dir/design.json: cannot be read"), std::string::npos) << errors[0];
}

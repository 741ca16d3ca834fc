/*
 * Pins the exact JSON text that MapSaveData writes and checks what its parser accepts. The first
 * test compares whole strings and then sends changed values through ToJson and back through
 * FromJson. The second feeds hand-written text, first a lenient case that must load, then a table
 * of inputs that must be refused with a message saying where the problem is.
 */
#include <gtest/gtest.h>

#include "data/MapSaveData.h"

TEST(MapSaveDataTest, JsonFormByteForByte) {
    MapSaveData m;
    m.roomSaveDatas = {{true}, {false}};
    m.guardSaveDatas = {{0}};
    m.chestSaveDatas = {{false}};
    m.blockerGoldReceived = {0, 0};
    EXPECT_EQ(m.ToJson(),
              "{\"roomSaveDatas\":[{\"isUnlocked\":true},{\"isUnlocked\":false}],\"guardSaveDatas\":[{\"level\":0}],"
              "\"trapSaveDatas\":[],\"chestSaveDatas\":[{\"isOpened\":false}],\"blockerGoldReceived\":[0,0]}");
    EXPECT_EQ(MapSaveData{}.ToJson(),
              "{\"roomSaveDatas\":[],\"guardSaveDatas\":[],\"trapSaveDatas\":[],\"chestSaveDatas\":[],"
              "\"blockerGoldReceived\":[]}");

    // Rooms and chests keep their values from above, so the round trip covers all five lists,
    // including the largest 32-bit integer and negative numbers.
    m.guardSaveDatas = {{3}, {-1}};
    m.trapSaveDatas = {{true}};
    m.blockerGoldReceived = {2147483647, -5};
    std::string error;
    const auto back = MapSaveData::FromJson(m.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, m);
}

TEST(MapSaveDataTest, ParsingIsTolerantOfOrderAndMissingListsButNotOfWrongTypes) {
    std::string error;
    // Unknown keys are skipped, and an empty room object keeps the default of not unlocked.
    const auto reordered = MapSaveData::FromJson(
        R"({"blockerGoldReceived":[4], "extra":1, "roomSaveDatas":[{"isUnlocked":true,"x":0},{}]})", error);
    ASSERT_TRUE(reordered) << error;
    EXPECT_EQ(reordered->blockerGoldReceived, std::vector<int32_t>{4});
    ASSERT_EQ(reordered->roomSaveDatas.size(), 2u);
    EXPECT_TRUE(reordered->roomSaveDatas[0].isUnlocked);
    EXPECT_FALSE(reordered->roomSaveDatas[1].isUnlocked);
    EXPECT_TRUE(reordered->guardSaveDatas.empty());

    struct Case {
        const char* text;
        const char* where;
    };
    // Numbers must fit exactly: 2.5 is refused, and so is 4294967296, which is 2^32 and would wrap
    // to 0 in 32 bits.
    const Case bad[] = {
        {"{\"roomSaveDatas\":[{\"isUnlocked\":true}", "not valid JSON"},
        {"[1,2]", "expected a JSON object"},
        {"{\"roomSaveDatas\":{}}", "roomSaveDatas: expected an array"},
        {"{\"roomSaveDatas\":[{\"isUnlocked\":1}]}", "roomSaveDatas[0].isUnlocked"},
        {"{\"guardSaveDatas\":[{\"level\":2.5}]}", "guardSaveDatas[0].level"},
        {"{\"guardSaveDatas\":[{\"level\":4294967296}]}", "guardSaveDatas[0].level"},
        {"{\"chestSaveDatas\":[true]}", "chestSaveDatas[0]: expected an object"},
        {"{\"blockerGoldReceived\":[\"3\"]}", "blockerGoldReceived[0]"},
    };
    for (const Case& c : bad) {
        // Cleared so that a message left by the previous case cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(MapSaveData::FromJson(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
}

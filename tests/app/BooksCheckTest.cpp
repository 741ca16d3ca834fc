// check-books against stores and acknowledgement files made by hand: it passes what a kill
// may leave (the acknowledged values, or those plus the commit in flight) and names every
// coin lost or made, a level counter or a map record that is not what was said.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/BooksCheck.h"
#include "engine/base/Log.h"
#include "engine/store/PrefStore.h"
#include "support/TempDir.h"

using holdout::BooksCheck;
using Json = nlohmann::json;

namespace {

const std::string RECORD_4 = R"({"blockerGoldReceived":[4,0]})";
const std::string RECORD_5 = R"({"blockerGoldReceived":[5,0]})";

// Gold 10, 4 coins paid, level 2; then a coin paid (gold 9, record 5) announced, and maybe answered.
std::string AckText(const char* answer) {
    std::string text = Json{{"base", {{"gold", 10}, {"current_game_level", 2}, {"map_save_data", RECORD_4}}}}.dump() + "\n";
    text += Json{{"n", 1},
                 {"moment", "payment"},
                 {"writes", {{{"k", "gold"}, {"i", 9}}, {{"k", "map_save_data"}, {"t", RECORD_5}}}}}
                .dump() +
            "\n";
    return text + answer;
}

}  // namespace

TEST(BooksCheckTest, WhatAKillMayLeavePassesAndEveryOtherStateIsNamed) {
    struct Case {
        const char* name;
        const char* answer;  // the end of the acknowledgement file
        int gold;
        std::string record;
        int level;
        bool ok;
        int lost, made;
        bool levelOk, mapOk;
    };
    const Case cases[] = {
        {"in flight, not landed", "", 10, RECORD_4, 2, true, 0, 0, true, true},
        {"in flight, landed", "", 9, RECORD_5, 2, true, 0, 0, true, true},
        {"acknowledged", "{\"n\":1,\"landed\":true}\n", 9, RECORD_5, 2, true, 0, 0, true, true},
        {"a half-written answer is not an answer", "{\"n\":1,\"lan", 9, RECORD_5, 2, true, 0, 0, true, true},
        {"acknowledged and lost", "{\"n\":1,\"landed\":true}\n", 10, RECORD_4, 2, false, 0, 0, true, false},
        {"a coin lost", "", 9, RECORD_4, 2, false, 1, 0, true, true},
        {"a coin made", "{\"n\":1,\"landed\":true}\n", 10, RECORD_5, 2, false, 0, 1, true, true},
        {"refused by the disk", "{\"n\":1,\"landed\":false}\n", 9, RECORD_5, 2, false, 0, 0, true, false},
        {"another level", "", 10, RECORD_4, 3, false, 0, 0, false, true},
    };
    engine::Log::Capture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        {
            engine::PrefStore store;
            ASSERT_TRUE(store.OpenDirectory(dir.Path()).IsOpen());
            store.SetInt("gold", c.gold);
            store.SetInt("current_game_level", c.level);
            store.SetString("map_save_data", c.record);
        }
        const std::string ack = dir.Path() + "/ack.log";
        std::ofstream(ack) << AckText(c.answer);
        const Json v = BooksCheck::Run(dir.Path(), ack);
        EXPECT_EQ(v["ok"], c.ok) << v.dump();
        EXPECT_EQ(v["integrity"], "ok");
        EXPECT_EQ(v["coinsLost"], c.lost) << v.dump();
        EXPECT_EQ(v["coinsMade"], c.made) << v.dump();
        EXPECT_EQ(v["levelOk"], c.levelOk) << v.dump();
        EXPECT_EQ(v["mapOk"], c.mapOk) << v.dump();
    }
}

TEST(BooksCheckTest, WithoutTheGamesWordThereIsNothingToCheck) {
    testing_support::TempDir dir;
    engine::Log::Capture quiet;
    EXPECT_TRUE(BooksCheck::Run(dir.Path(), dir.Path() + "/missing").contains("error"));
    std::ofstream(dir.Path() + "/empty") << "";
    const Json v = BooksCheck::Run(dir.Path(), dir.Path() + "/empty");
    EXPECT_NE(v.value("error", "").find("never opened its store"), std::string::npos) << v.dump();
}

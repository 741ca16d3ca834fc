// The bot spends between levels as a player would, only by walking into zones and tapping:
// what its lines say it bought is what the map holds afterwards, and the gold adds up.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

// Two runs of the game program share one data folder: the first stores the starting gold, the
// second lets the bot play and then prints the gold and the state of the map. The bot's report of
// each level is summed into gold earned and spent and sorted into kinds of purchase. Every total
// is then compared with the map answers of that same run, so a purchase reported but not made, or
// gold that does not balance, fails the test.
constexpr int START_GOLD = 700;
constexpr int LEVELS = 2;

std::vector<Json> Answers(const std::string& dataDir, const std::string& input) {
    // The seed is fixed, so the bot meets the same game on each run of the test.
    const auto r = testing_support::RunProcess(
        HOLDOUT_BINARY, {"--headless", "--console", "--quiet", "--seed", "3", "--data-dir", dataDir}, input);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> answers;
    std::istringstream in(r.out);
    // Each command answers with one line of JSON; any other output would make the parse throw.
    for (std::string line; std::getline(in, line);) answers.push_back(Json::parse(line));
    return answers;
}

// "gun damage 3" -> {"gun damage", 3}; "room 1" -> {"room", 1}; "drone chest" -> {"drone chest", 0}.
std::pair<std::string, int> Split(const std::string& bought) {
    const size_t space = bought.rfind(' ');
    const std::string last = space == std::string::npos ? "" : bought.substr(space + 1);
    // Only a last word made wholly of digits is a number. In "drone chest" the last word is
    // "chest", so the full text is kept with 0.
    if (last.empty() || last.find_first_not_of("0123456789") != std::string::npos) return {bought, 0};
    return {bought.substr(0, space), std::stoi(last)};
}

}  // namespace

TEST(AutoplaySpendingTest, WhatTheBotBuysIsWhatTheMapHoldsAndTheGoldAddsUp) {
    testing_support::TempDir data;
    Answers(data.Path(), "pref set gold " + std::to_string(START_GOLD) + " int\n");
    const std::vector<Json> a = Answers(data.Path(), "autoplay " + std::to_string(LEVELS) +
                                                         "\npref get gold\nmap rooms\nmap stations\nmap guards\nmap traps\nmap chests\n");
    // One answer each for autoplay, the gold and the five map commands; the indices below follow
    // that order.
    ASSERT_EQ(a.size(), 7u);
    ASSERT_EQ(a[0]["played"], LEVELS) << a[0].dump();

    int earned = 0, spent = 0;
    std::map<std::string, int> reached;  // the highest level or id of each kind bought
    std::vector<int> rooms, guards, traps;
    for (const Json& level : a[0]["levels"]) {
        earned += level["gold"].get<int>();
        spent += level["goldSpent"].get<int>();
        for (const Json& b : level["bought"]) {
            const auto [what, n] = Split(b.get<std::string>());
            if (what == "room") rooms.push_back(n);
            else if (what == "guard") guards.push_back(n);
            else if (what == "trap") traps.push_back(n);
            else reached[what] = std::max(reached[what], n);
        }
    }
    EXPECT_GT(spent, START_GOLD / 2) << "a rich bot spends: " << a[0].dump();
    EXPECT_FALSE(rooms.empty()) << "it opened a room it could pay in full";
    EXPECT_FALSE(reached.empty()) << "it bought upgrades";
    // With 700 at the start, 120 earned and 500 spent, the purse must hold 320.
    EXPECT_EQ(a[1]["int"].get<int>(), START_GOLD + earned - spent) << "no coin lost or made";

    for (const int id : rooms) EXPECT_TRUE(a[2]["rooms"][id]["open"].get<bool>()) << "room " << id;
    const std::map<std::string, std::string> labels = {{"gun damage", "DAMAGE"}, {"gun fire rate", "FIRE RATE"},
                                                       {"health", "HEALTH"},     {"speed", "SPEED"},
                                                       {"barricade", "BARRICADE"}, {"traps", "TRAPS"}};
    for (const auto& [what, level] : reached) {
        // Purchases without a station label, such as the drone chest, are not upgrades and are
        // checked elsewhere.
        if (!labels.count(what)) continue;
        bool found = false;
        for (const Json& s : a[3]["stations"])
            for (const Json& u : s["upgrades"])
                if (u["upgrade"] == labels.at(what)) {
                    found = true;
                    EXPECT_EQ(u["level"].get<int>(), level) << what;
                }
        EXPECT_TRUE(found) << what;
    }
    for (const int id : guards) EXPECT_GE(a[4]["guards"][id]["level"].get<int>(), 1) << "guard " << id;
    for (const int id : traps) EXPECT_TRUE(a[5]["traps"][id]["unlocked"].get<bool>()) << "trap " << id;
    // The drone chest stands in room 1: once that room is open the bot opens it on its way.
    const bool room1 = std::find(rooms.begin(), rooms.end(), 1) != rooms.end();
    // Checked both ways: an open room 1 requires the chest, and a closed one forbids it.
    EXPECT_EQ(reached.count("drone chest") == 1, room1) << a[0].dump();
    EXPECT_EQ(a[6]["chests"][0]["opened"].get<bool>(), room1) << a[6].dump();
}

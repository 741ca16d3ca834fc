// The bot plays on through the checkpoints as a player would: it wins the last level of an
// environment, presses "Next World" and wins the next environment's first levels in its map.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;

std::vector<Json> Answers(const std::string& dataDir, const std::string& input) {
    const auto r = testing_support::RunProcess(
        HOLDOUT_BINARY, {"--headless", "--console", "--quiet", "--seed", "3", "--data-dir", dataDir}, input);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> answers;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) answers.push_back(Json::parse(line));
    return answers;
}

}  // namespace

TEST(AutoplayEnvironmentsTest, TheBotCrossesEachCheckpointAndWinsTheNextEnvironmentsFirstLevels) {
    struct Case {
        int checkpoint;  // stored level at which the next environment begins
        int environment;
        const char* upgrades;  // a player's stored levels at the end of the environment before
    };
    const Case cases[] = {
        {10, 1, "player_health 4,player_speed 3,weapon_global_damage 4,weapon_global_firerate 4,barrier 3,trap 2"},
        {30, 2, "player_health 9,player_speed 6,weapon_global_damage 9,weapon_global_firerate 9,barrier 6,trap 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkpoint);
        testing_support::TempDir data;
        std::string prepare;
        for (const char* key :
             {"drag_to_move_tutorial", "unlock_room_tutorial", "upgrade_gun_tutorial", "rebuild_tutorial"})
            prepare += std::string("pref set ") + key + " 1 int\n";
        std::istringstream upgrades(c.upgrades);
        for (std::string pair; std::getline(upgrades, pair, ',');) prepare += "pref set " + pair + " int\n";
        prepare += "pref set current_game_level " + std::to_string(c.checkpoint - 1) + " int\n";
        prepare += "pref set already_init_map_data 1 int\n";
        Answers(data.Path(), prepare);

        // Room for a lost try or two: how often the bot wins is the balance report's to judge.
        const std::vector<Json> a = Answers(data.Path(), "autoplay 6\ngame\nmap rooms\n");
        ASSERT_EQ(a.size(), 3u);
        // Each level is played in its own environment: the checkpoint's in the one before.
        for (const Json& level : a[0]["levels"]) {
            const int shown = level["level"].get<int>();
            ASSERT_GE(shown, c.checkpoint) << level.dump();
            EXPECT_EQ(level["environment"], shown <= c.checkpoint ? c.environment - 1 : c.environment) << level.dump();
        }
        EXPECT_GE(a[1]["level"].get<int>(), c.checkpoint + 2) << "two levels of the new environment won";
        EXPECT_EQ(a[1]["environment"], c.environment);
        EXPECT_EQ(a[2]["rooms"].size(), c.environment == 1 ? 5u : 6u) << "the new environment's own map";
    }
}

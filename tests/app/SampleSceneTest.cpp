// The engine sample, driven headless through the console as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/Process.h"

namespace {

// Feeds the whole script to the game as standard input and returns its output as one JSON value
// per line; a line that is not JSON throws and fails the test. The data directory is removed
// before and after the run, so no saved state carries over between sessions.
std::vector<nlohmann::json> Session(const std::string& input) {
    const auto dir = std::filesystem::temp_directory_path() / ("holdout-sample-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto r = testing_support::RunProcess(HOLDOUT_BINARY,
                                         {"--headless", "--console", "--quiet", "--scene", "sample", "--data-dir", dir.string()}, input);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<nlohmann::json> lines;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace

TEST(SampleSceneTest, TheStickMovesTheCapsuleAndWallsStopIt) {
    // Each of the twelve commands answers with one line, so an index into the result is the
    // command's position in the script, counted from 0: the three find commands are 2, 5 and 11.
    auto a = Session(
        "stick 1 0\nstep 1\nfind Player\nstick -1 0\nstep 12\nfind Player\nclick Canvas/CountButton\n"
        "step 0.1\ntext Canvas/CountButton/Label\nnavinfo\nstep 3\nfind Agent\n");
    ASSERT_EQ(a.size(), 12u);
    const float x1 = a[2]["position"][0].get<float>();
    EXPECT_NEAR(x1, 4.0f, 0.2f) << "4 units a second to the right";
    const float x2 = a[5]["position"][0].get<float>();
    // Twelve seconds at 4 units a second is 48 units, which would end near x = -44 if nothing
    // stood in the way.
    EXPECT_LT(x2, -8.0f) << "pushed far to the left";
    EXPECT_GT(x2, -9.75f) << "but not through the wall";
    EXPECT_EQ(a[8]["text"], "Clicks: 1");
    EXPECT_TRUE(a[9]["baked"].get<bool>());
    EXPECT_EQ(a[9]["agents"], 3);
    const auto& p = a[11]["position"];
    EXPECT_NE(p[0].get<float>(), -6.0f) << "the agents walk their rounds";
}

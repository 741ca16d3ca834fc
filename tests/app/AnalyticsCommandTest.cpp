// `holdout analytics` prints what earlier runs stored, from outside the game.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Process.h"
#include "support/TempDir.h"

using nlohmann::json;
using testing_support::RunProcess;

namespace {

// Path of the program under test, which the build has to supply as a macro.
const std::string BINARY = HOLDOUT_BINARY;

// Parses each output line on its own. json::parse throws on text that is not JSON, a blank line
// included, so stray output fails the test.
std::vector<json> Lines(const std::string& out) {
    std::vector<json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

}  // namespace

// Drives the real program as separate processes sharing one temporary directory, so whatever the
// command prints must have come from disk.
TEST(AnalyticsCommandTest, PrintsTheEventsOfEarlierRunsAsJsonLinesAndSaysWhenThereAreNone) {
    testing_support::TempDir dir;
    // Asked before any run has stored events: the command must fail with code 1 and name the
    // expected path on stderr.
    auto r = RunProcess(BINARY, {"--data-dir", dir.Path(), "analytics"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no event log at '" + dir.Path() + "/events.db'"), std::string::npos) << r.err;

    // Two runs on two days: each counts a day played once its analytics are ready.
    for (const char* day : {"40", "41"}) {
        // The day is passed in, so the two runs fall on different days whatever the calendar says.
        r = RunProcess(BINARY, {"--headless", "--quiet", "--seconds", "0.5", "--day-of-year", day, "--data-dir",
                                dir.Path()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    r = RunProcess(BINARY, {"--data-dir", dir.Path(), "analytics"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<json> all = Lines(r.out);
    // An assertion rather than an expectation, because the code below indexes both entries.
    ASSERT_EQ(all.size(), 2u) << r.out;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]["kind"], "user_property");
        EXPECT_EQ(all[i]["name"], "days_playing");
        // The value is a running count sent as a string: "1" from the first run and "2" from the
        // second, which shows that it survives between processes.
        EXPECT_EQ(all[i]["parameters"]["value"], std::to_string(i + 1));
        for (const char* key : {"seq", "runId", "time"}) EXPECT_TRUE(all[i].contains(key)) << key;
    }
    // Each process must mark its events with its own run id.
    EXPECT_NE(all[0]["runId"], all[1]["runId"]);

    // The options now follow the command name, so both orders are exercised.
    r = RunProcess(BINARY, {"analytics", "--last", "1", "--data-dir", dir.Path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<json> last = Lines(r.out);
    ASSERT_EQ(last.size(), 1u);
    // The one event kept must be the newest, identical to its entry in the full listing.
    EXPECT_EQ(last[0], all[1]);
}

/*
 * Runs the game binary as a child process, feeds it whole console sessions through standard input
 * and checks the exit code and the JSON answers. Session gives each run a fresh data folder, and
 * Lines parses every output line, so a stray line that is not JSON throws and fails the test. The
 * command-line test calls the process helper directly, as it needs no session.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/Process.h"

using nlohmann::json;

namespace {

std::vector<json> Lines(const std::string& out) {
    std::vector<json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) lines.push_back(json::parse(line));
    return lines;
}

// A console session on a data folder of its own, so parallel tests never share a store.
testing_support::ProcessResult Session(const std::string& input) {
    static int serial = 0;
    // The process id separates test processes running at the same time, and the serial separates
    // sessions within one process.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("holdout-console-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    // A folder left by an earlier process with the same id would bring its old store into this
    // session.
    std::filesystem::remove_all(dir);
    auto r = testing_support::RunProcess(HOLDOUT_BINARY,
                                         {"--headless", "--console", "--quiet", "--data-dir", dir.string()}, input);
    std::filesystem::remove_all(dir);
    return r;
}

}  // namespace

TEST(ConsoleTest, AnswersEveryLineAndNeverCrashesOnBadInput) {
    const std::string input =
        "step 0.5\n"
        "\n"
        "bogus 1 2\n"
        "step\n"
        "step abc\n"
        "step 1e9\n"
        "step nan\n"
        "frames -3\n"
        "frames 2.5\n"
        "timescale 0.25\n"
        "step 1\n"
        "state\n";
    auto r = Session(input);
    ASSERT_EQ(r.exitCode, 0) << "end of input quits cleanly\n" << r.err;
    auto lines = Lines(r.out);
    // The blank line is answered too, so twelve lines give twelve answers and lines[i] belongs to
    // input line i.
    ASSERT_EQ(lines.size(), 12u) << r.out;
    EXPECT_TRUE(lines[0]["ok"].get<bool>());
    // Half a second makes 30 frames, so one frame is a sixtieth of a second.
    EXPECT_EQ(lines[0]["frame"], 30);
    // Answers 1 to 8 are the refusals, from the blank line to "frames 2.5".
    for (int i = 1; i <= 8; ++i) {
        EXPECT_FALSE(lines[static_cast<size_t>(i)]["ok"].get<bool>()) << i;
        EXPECT_FALSE(lines[static_cast<size_t>(i)]["error"].get<std::string>().empty()) << i;
    }
    EXPECT_EQ(lines[9]["timeScale"], 0.25);
    // Half a second at scale 1 and one second at 0.25 give 0.75 of game time, while unscaled time
    // reaches 1.5.
    EXPECT_NEAR(lines[10]["time"].get<double>(), 0.5 + 0.25, 1e-4) << "game time follows the time scale";
    EXPECT_NEAR(lines[10]["unscaledTime"].get<double>(), 1.5, 1e-4);
    EXPECT_EQ(lines[11]["scene"], "Main");
}

TEST(ConsoleTest, InvalidUtf8IsAnsweredAsAnError) {
    auto r = Session("\xff\n\xe9t\xe9 1\nstate\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(lines[i]["ok"].get<bool>());
        EXPECT_NE(lines[i]["error"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos) << "shown as U+FFFD";
    }
    EXPECT_TRUE(lines[2]["ok"].get<bool>()) << "the session goes on";
}

TEST(ConsoleTest, QuitStopsReading) {
    auto r = Session("quit\nstep 1\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Lines(r.out).size(), 1u);
}

TEST(CommandLineTest, BadValuesAreRefusedWithAMessage) {
    auto r = testing_support::RunProcess(HOLDOUT_BINARY, {"--headless", "--seconds", "-4"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("--seconds"), std::string::npos) << r.err;
    auto help = testing_support::RunProcess(HOLDOUT_BINARY, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--console"), std::string::npos);
}

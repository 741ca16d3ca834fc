/*
 * Feeds text lines to a console and reads its JSON answers. The fixture registers a few small
 * commands whose handlers report what they were given, either in the answer or in `seen`. `Run`
 * executes one line and parses the answer, and `Error` also expects a refusal and hands back its
 * message. The tests go from declared arguments to number parsing, then a whole session over
 * streams, and last the tokenizer.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "console/Console.h"

using holdout::Arg;
using holdout::CommandArgs;
using holdout::Console;
using holdout::Json;
using nlohmann::json;

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        console.Register({"walk",
                          {Arg::Number("x", -50, 50), Arg::Integer("steps", 1, 10).Optional()},
                          "walks",
                          [this](const CommandArgs& a, Json& r) {
                              // Keeps a copy, so that a test can look at the parsed arguments
                              // after Execute has returned.
                              seen = a;
                              r["x"] = a.Number(0);
                              return true;
                          }});
        // Shares its first word with `map pads`, so a bare `map` or `map doors` has two commands
        // to offer in its error.
        console.Register(
            {"map rooms", {Arg::Choice("which", {"open", "shut"})}, "rooms", [](const CommandArgs& a, Json& r) {
                 r["which"] = a.Text(0);
                 return true;
             }});
        console.Register({"map pads", {}, "pads", [](const CommandArgs&, Json&) { return true; }});
        console.Register({"say", {Arg::Rest("words")}, "says", [](const CommandArgs& a, Json& r) {
                              r["said"] = a.Text(0);
                              return true;
                          }});
    }
    json Run(const std::string& line) { return json::parse(console.Execute(line)); }
    // A missing error text comes back empty, so the caller's search for a fragment fails with the
    // line named instead of throwing.
    std::string Error(const std::string& line) {
        const json r = Run(line);
        EXPECT_FALSE(r["ok"].get<bool>()) << line;
        return r.value("error", "");
    }

    Console console;
    CommandArgs seen;
};

}  // namespace

TEST_F(ConsoleTest, DeclaredArgumentsMakeTheUsageAndEveryErrorAnswer) {
    EXPECT_EQ(console.Commands().at("walk").Usage(), "walk <x -50..50> [steps 1..10]");
    EXPECT_EQ(console.Commands().at("map rooms").Usage(), "map rooms <open|shut>");

    json ok = Run("walk 2.5 3");
    ASSERT_TRUE(ok["ok"].get<bool>()) << ok;
    EXPECT_EQ(seen.Count(), 2u);
    EXPECT_EQ(seen.Integer(1), 3);
    EXPECT_TRUE(Run("walk -50")["ok"].get<bool>()) << "the optional one may be left off, the bound is inclusive";

    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"walk", "walk takes 1 to 2 arguments: walk <x -50..50> [steps 1..10]"},
        {"walk 1 2 3", "walk takes 1 to 2 arguments"},
        {"walk 51", "walk: <x> must be a number from -50 to 50, not '51'"},
        {"walk 1 2.5", "walk: <steps> must be a whole number from 1 to 10, not '2.5'"},
        {"map rooms ajar", "map rooms: <which> must be one of open, shut, not 'ajar'"},
        {"map", "map needs one of: rooms, pads (none given)"},
        {"map doors", "map needs one of: rooms, pads (not 'doors')"},
        {"fly", "unknown command 'fly'; try 'help'"},
        {"", "empty command; try 'help'"},
    };
    // Matches a fragment, so a case may leave off the tail, as `walk 1 2 3` does with the usage.
    for (const Case& c : cases) EXPECT_NE(Error(c.line).find(c.error), std::string::npos) << c.line;

    EXPECT_EQ(Run("map rooms open")["which"], "open");
    // Runs of blanks between words shrink to one and the quotes are dropped when the rest is
    // joined.
    EXPECT_EQ(Run("say hello   there \"big world\"")["said"], "hello there big world");
    json help = Run("help map");
    ASSERT_TRUE(help["ok"].get<bool>());
    EXPECT_EQ(help["commands"].size(), 2u);
    EXPECT_EQ(help["commands"]["map pads"]["usage"], "map pads");
}

TEST_F(ConsoleTest, NumbersAreStrictDecimals) {
    struct Case {
        const char* text;
        bool number;
        bool integer;
    } cases[] = {
        {"0.25", true, false},   {"-12", true, true},   {"+3", true, true},    {"1e3", true, false},
        {".5", true, false},     {"5.", true, false},   {" 5", false, false},  {"5 ", false, false},
        {"0x10", false, false},  {"inf", false, false}, {"nan", false, false}, {"1e", false, false},
        {"1e309", false, false}, {"", false, false},    {"-", false, false},   {"99999999999999999999", true, false},
    };
    // The integer form is judged by its spelling and range: 1e3 is a whole value but is refused,
    // and twenty nines pass as a double but exceed a long long, which ends near 9.2e18.
    for (const Case& c : cases) {
        double d = 0;
        long long n = 0;
        EXPECT_EQ(Console::ParseNumber(c.text, d), c.number) << "'" << c.text << "'";
        EXPECT_EQ(Console::ParseInteger(c.text, n), c.integer) << "'" << c.text << "'";
    }
    // The quotes keep the blank inside the token, so the number parser really receives it.
    EXPECT_NE(Error("walk \" 5\"").find("not ' 5'"), std::string::npos) << "a quoted blank is not a number";
}

TEST_F(ConsoleTest, AHugeLineIsRefusedWithoutEchoAndTheSessionGoesOn) {
    const std::string huge(Console::MAX_LINE_BYTES * 3, 'x');
    std::istringstream in(huge + "\nwalk 1\n" + "fly" + std::string(5000, 'y') + "\n");
    std::ostringstream out;
    console.Run(in, out);
    std::istringstream answers(out.str());
    std::string line;
    std::vector<json> lines;
    while (std::getline(answers, line)) lines.push_back(json::parse(line));
    // One answer per input line: the tail of the overlong line must be dropped, not read as
    // further commands.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[0]["ok"].get<bool>());
    EXPECT_NE(lines[0]["error"].get<std::string>().find("longer than"), std::string::npos);
    // The unknown command alone has 5003 characters, so its name has to be shortened in the answer
    // too.
    EXPECT_LT(out.str().size(), 1000u) << "nothing of the long lines is echoed back";
    EXPECT_TRUE(lines[1]["ok"].get<bool>());
    EXPECT_FALSE(lines[2]["ok"].get<bool>());
}

TEST_F(ConsoleTest, TokensKeepQuotedSpaces) {
    // Two blanks before `now` must not make an empty token.
    EXPECT_EQ(Console::Tokenize("click \"Canvas/Play Button\"  now"),
              (std::vector<std::string>{"click", "Canvas/Play Button", "now"}));
}

// Command-line values: what is refused, with which message, and what a good value becomes.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/Options.h"

using holdout::Options;
using holdout::ParseOptions;

namespace {

struct Parsed {
    bool ok = false;
    int exitCode = 0;
    std::string err;
    Options options;
};

// Runs one command line through ParseOptions and gathers everything it gives back. The strings are
// taken by value because argv holds pointers into them, so they must stay alive and in place until
// the call returns. The program name goes in first: inserting it after the pointers were collected
// would shift or reallocate the strings under them.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "holdout");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Parsed p;
    // Captured stderr belongs to this call alone, and the capture is ended before returning so
    // that the next case can start its own.
    testing::internal::CaptureStderr();
    p.ok = ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.exitCode);
    p.err = testing::internal::GetCapturedStderr();
    return p;
}

}  // namespace

TEST(OptionsTest, BadValuesAreRefusedNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is searched for as a substring, so a shorter one pins only the start of the
    // error text. The numbers sit just past a limit where there is one: 3601 is one over 3600, and
    // 18446744073709551616 is 2^64, one more than a 64-bit seed can hold. 1e400 is written as a
    // finite number but exceeds the range of a double, so it is expected to be refused like inf.
    const Case cases[] = {
        {{"--seconds", "nan"}, "--seconds: 'nan' is not a finite number"},
        {{"--seconds", "-NaN"}, "--seconds: '-NaN' is not a finite number"},
        {{"--seconds", "inf"}, "--seconds: 'inf' is not a finite number"},
        {{"--seconds", "1e400"}, "--seconds: '1e400' is not a finite number"},
        {{"--seconds", "-1"}, "--seconds: '-1' is outside 0 to 86400"},
        {{"--seconds", "3s"}, "--seconds: '3s' is not a number"},
        {{"--screenshot", "a.png", "--after", "nan"}, "--after: 'nan' is not a finite number"},
        {{"--after", "-infinity"}, "--after: '-infinity' is not a finite number"},
        {{"--after", "3601"}, "--after: '3601' is outside 0 to 3600"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is not a whole number"},
        {{"--seed", "99999999999999999999999"}, "--seed: '99999999999999999999999' is not a whole number"},
        {{"--seed", "seven"}, "--seed: 'seven' is not a whole number"},
        {{"--seed", "0x10"}, "--seed: '0x10' is not a whole number"},
        {{"--seed", "12 "}, "--seed: '12 ' is not a whole number"},
        {{"--data-dir", ""}, "--data-dir: must not be empty"},
        {{"--content-dir", ""}, "--content-dir: must not be empty"},
        {{"--screenshot", ""}, "--screenshot: must not be empty"},
        {{"validate-content", ""}, "DIR: must not be empty"},
        {{"sheet", "--file", ""}, "--file: must not be empty"},
        {{"sheet", "--url", ""}, "--url: must not be empty"},
        {{"sheet", "--file", "a.csv", "--range", ""}, "--range: must not be empty"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        EXPECT_FALSE(p.ok) << c.message;
        // Parsed starts with exit code 0, so a non-zero value here shows that ParseOptions set it.
        EXPECT_NE(p.exitCode, 0) << c.message;
        EXPECT_NE(p.err.find(c.message), std::string::npos) << p.err;
    }
}

TEST(OptionsTest, GoodValuesAtTheEdgesAreKept) {
    const Parsed p = Parse({"--seed", "18446744073709551615", "--seconds", "86400", "--after", "0", "--data-dir", "d",
                            "--content-dir", "c"});
    ASSERT_TRUE(p.ok) << p.err;
    // The largest seed is 2^64 - 1, which a double cannot represent: a parser going through
    // floating point would round it to 2^64 and miss this exact match.
    EXPECT_EQ(p.options.seed, std::numeric_limits<uint64_t>::max());
    // Exact comparison works for these floats because 86400, 0 and 0.25 have exact binary forms.
    EXPECT_EQ(p.options.seconds, 86400.0f);
    EXPECT_EQ(p.options.screenshotAfter, 0.0f);
    EXPECT_EQ(p.options.dataDir, "d");
    EXPECT_EQ(p.options.contentDir, "c");

    const Parsed small = Parse({"--seed", "0", "--seconds", "0.25"});
    ASSERT_TRUE(small.ok) << small.err;
    EXPECT_EQ(small.options.seed, 0u);
    EXPECT_EQ(small.options.seconds, 0.25f);
}

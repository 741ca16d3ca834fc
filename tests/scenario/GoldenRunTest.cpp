// A seeded headless run of two levels played by the bot must end in exactly the state it
// always did.
// A change of this value means lost determinism, or a deliberate change of the scene or
// the rules: then check why, and update GOLDEN with the new value from the failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/Process.h"

namespace {

constexpr const char* GOLDEN = "9683448dd630fc7f";
constexpr int64_t GOLDEN_FRAME = 7126;

std::string RunAndHash(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("holdout-golden-" + std::to_string(::getpid()) + name);
    std::filesystem::remove_all(dir);
    auto r = testing_support::RunProcess(
        HOLDOUT_BINARY, {"--headless", "--console", "--quiet", "--seed", "7", "--data-dir", dir.string()},
        "autoplay 2\nhash\n");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::istringstream in(r.out);
    std::string played, hashed;
    std::getline(in, played);
    std::getline(in, hashed);
    const auto levels = nlohmann::json::parse(played);
    EXPECT_EQ(levels["played"], 2) << played;
    EXPECT_EQ(levels["storedLevel"], 2) << "both levels won: " << played;
    const auto answer = nlohmann::json::parse(hashed);
    return answer["hash"].get<std::string>() + " at frame " + std::to_string(answer["frame"].get<int64_t>());
}

}  // namespace

TEST(GoldenRunTest, SeededRunEndsInTheRecordedState) {
    const std::string first = RunAndHash("a");
    EXPECT_EQ(first, RunAndHash("b")) << "two runs with the same seed and input differ";
    EXPECT_EQ(first, std::string(GOLDEN) + " at frame " + std::to_string(GOLDEN_FRAME));
}

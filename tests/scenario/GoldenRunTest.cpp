// A seeded headless run with scripted input must end in exactly the state it always did.
// A change of this value means lost determinism, or a deliberate change of the scene or
// the rules: then check why, and update GOLDEN with the new value from the failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/Process.h"

namespace {

constexpr const char* GOLDEN = "fe6d4ab7ed61bef0";

std::string RunAndHash(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("holdout-golden-" + std::to_string(::getpid()) + name);
    std::filesystem::remove_all(dir);
    auto r = testing_support::RunProcess(
        HOLDOUT_BINARY, {"--headless", "--console", "--quiet", "--seed", "7", "--data-dir", dir.string()},
        "stick 0.6 0.8\nstep 4\nclick Canvas/CountButton\nstick -1 0\nstep 6\nhash\n");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::istringstream in(r.out);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    const auto answer = nlohmann::json::parse(last);
    EXPECT_EQ(answer["frame"], 600);
    return answer["hash"].get<std::string>();
}

}  // namespace

TEST(GoldenRunTest, SeededRunEndsInTheRecordedState) {
    const std::string first = RunAndHash("a");
    EXPECT_EQ(first, RunAndHash("b")) << "two runs with the same seed and input differ";
    EXPECT_EQ(first, GOLDEN);
}

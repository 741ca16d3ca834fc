// The game binary with a broken map layout: validate-content, the start and the console's
// content check each name the file and the JSON path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

const std::string BINARY = HOLDOUT_BINARY;
const std::string CONTENT = HOLDOUT_SOURCE_DIR "/content";

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(ContentWiringTest, ABrokenLayoutStopsTheStartAndEveryCheckNamesItsFileAndPath) {
    testing_support::TempDir tmp;
    // The test works on a copy of the content, so the source tree's own layout is never altered.
    const std::string content = tmp / "content";
    std::filesystem::create_directories(content + "/maps");
    std::filesystem::copy_file(CONTENT + "/design.json", content + "/design.json");
    for (const char* other : {"/maps/env1.json", "/maps/env2.json"})
        std::filesystem::copy_file(CONTENT + other, content + other);
    const std::string others = content + "/maps/env1.json, " + content + "/maps/env2.json";
    const std::string good = Read(CONTENT + "/maps/env0.json");
    // The ordered type keeps the keys in file order, so the layout differs from the good one in
    // one value and its spacing.
    nlohmann::ordered_json broken = nlohmann::ordered_json::parse(good);
    // A barrier's id has to equal its index. Index 1 now holds 4, which gives the path
    // barriers[1].id and the words "expected 1" and "found 4" in the message below.
    broken["barriers"][1]["id"] = 4;
    const std::string layout = content + "/maps/env0.json";
    const std::string named = layout + ": barriers[1].id: expected 1 (its position in barriers), found 4";
    // The unnamed stream closes at the end of the statement, so the whole file is on disk before
    // the binary reads it.
    std::ofstream(layout) << broken.dump(2);

    const auto check = testing_support::RunProgram({BINARY, "validate-content", content});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.err.find(named), std::string::npos) << check.err;

    // The test never creates this folder itself, so finding it after the refused start would mean
    // that the game had got as far as its store.
    const std::string data = tmp / "data";
    const auto game = testing_support::RunProgram({BINARY, "--headless", "--data-dir", data, "--content-dir", content});
    EXPECT_NE(game.exitCode, 0);
    EXPECT_NE(game.err.find(named), std::string::npos) << game.err;
    EXPECT_FALSE(std::filesystem::exists(data)) << "the store was not touched";

    std::ofstream(layout) << good;
    const auto fixed = testing_support::RunProgram({BINARY, "validate-content", content});
    EXPECT_EQ(fixed.exitCode, 0) << fixed.err;
    EXPECT_EQ(fixed.out, "content OK: " + content + "/design.json, " + layout + ", " + others + "\n");

    // The console checks what is on disk now, not what the game started with.
    testing_support::ChildProcess console(
        {BINARY, "--console", "--headless", "--quiet", "--data-dir", data, "--content-dir", content});
    console.Write("content check\n");
    // The answer is read before the layout is rewritten; otherwise the first check could meet the
    // broken file.
    EXPECT_EQ(console.ReadLine(), "{\"ok\":true,\"maps\":[\"" + layout + "\",\"" + content + "/maps/env1.json\",\"" +
                                      content + "/maps/env2.json\"],\"file\":\"" + content +
                                      "/design.json\",\"errors\":[]}")
        << console.ErrorOutput();
    std::ofstream(layout) << broken.dump(2);
    console.Write("content check\nquit\n");
    const std::string answer = console.ReadLine();
    EXPECT_NE(answer.find("{\"ok\":false,"), std::string::npos) << answer;
    EXPECT_NE(answer.find(named), std::string::npos) << answer;
    EXPECT_NE(answer.find("\"error\":\"1 error(s) in the content\""), std::string::npos) << answer;
    // A failed content check is an ordinary answer, so the session goes on to the quit and still
    // exits with 0.
    EXPECT_EQ(console.Wait(), 0);
}

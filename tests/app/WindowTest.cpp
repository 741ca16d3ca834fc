// The game in a real window under a virtual X server: what it draws, and a real click.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "support/Process.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool Load(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
        if (!data) return false;
        rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
        stbi_image_free(data);
        return true;
    }
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

struct Box {
    int x0, y0, x1, y1;  // window pixels, top-left origin
};

// The interface reports element centres in screen pixels from the lower-left.
Box AroundCenter(const nlohmann::json& screen, int height, int w, int h) {
    const int cx = static_cast<int>(screen[0].get<double>());
    const int cy = height - static_cast<int>(screen[1].get<double>());
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

class WindowTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("holdout-window-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::vector<nlohmann::json> Run(const std::string& commands) {
        const auto file = dir / "commands.txt";
        std::ofstream(file) << commands;
        auto r = testing_support::RunProcess(std::string(HOLDOUT_SOURCE_DIR) + "/scripts/window-session",
                                             {(dir / "run").string(), file.string(), HOLDOUT_BINARY}, "", 180);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        std::vector<nlohmann::json> answers;
        std::ifstream in(dir / "run" / "answers.jsonl");
        std::string line;
        while (std::getline(in, line)) answers.push_back(nlohmann::json::parse(line));
        return answers;
    }
};

}  // namespace

TEST_F(WindowTest, DrawsTheSampleSceneAndARealClickCountsOnTheButton) {
    const std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
    auto answers = Run("step 0.5\n"
                       "screenshot " + before + "\n"
                       "find Canvas/CountButton\n"
                       "find Canvas/CountButton/Label\n"
                       "@wait 4\n"
                       "@click 270 200\n"
                       "@sleep 0.3\n"
                       "step 0.2\n"
                       "text Canvas/CountButton/Label\n"
                       "screenshot " + after + "\n"
                       "@wait 7\n");
    ASSERT_GE(answers.size(), 7u);
    for (const auto& a : answers) ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();

    Picture shot;
    ASSERT_TRUE(shot.Load(before));
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 960) << "portrait";
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.height; y += 2)
        for (int x = 0; x < shot.width; x += 2) {
            const uint8_t* p = shot.At(x, y);
            colours.insert((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
        }
    EXPECT_GT(colours.size(), 300u) << "a drawn scene, not a blank frame";

    // The label's rectangle holds light glyph pixels on the orange button.
    const Box label = AroundCenter(answers[3]["screen"], shot.height, 200, 40);
    int light = 0, total = 0;
    for (int y = label.y0; y < label.y1; ++y)
        for (int x = label.x0; x < label.x1; ++x, ++total) {
            const uint8_t* p = shot.At(x, y);
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++light;
        }
    EXPECT_GT(light, total / 50) << "text is drawn in the label";
    EXPECT_LT(light, total / 2) << "the label is not a white block";

    // The click went through the window's input to the button.
    EXPECT_EQ(answers[5]["text"], "Clicks: 1");
    Picture next;
    ASSERT_TRUE(next.Load(after));
    int changed = 0;
    for (int y = label.y0; y < label.y1; ++y)
        for (int x = label.x0; x < label.x1; ++x) {
            const uint8_t *a = shot.At(x, y), *b = next.At(x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++changed;
        }
    EXPECT_GT(changed, 20) << "the counter shown changed";
}

TEST_F(WindowTest, ScreenshotFlagRendersWritesAndQuits) {
    const std::string file = (dir / "shot.png").string();
    auto windowed = testing_support::RunProcess(
        "/usr/bin/xvfb-run", {"-a", HOLDOUT_BINARY, "--quiet", "--data-dir", (dir / "d").string(), "--screenshot", file,
                              "--after", "0.3"}, "", 120);
    ASSERT_EQ(windowed.exitCode, 0) << windowed.err;
    Picture shot;
    ASSERT_TRUE(shot.Load(file));
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 960);

    // Without a display the flag is refused with a message rather than a blank file.
    std::filesystem::remove(file);
    auto headless = testing_support::RunProcess(
        HOLDOUT_BINARY, {"--headless", "--quiet", "--data-dir", (dir / "e").string(), "--screenshot", file});
    EXPECT_NE(headless.exitCode, 0);
    EXPECT_NE(headless.err.find("needs a window"), std::string::npos) << headless.err;
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(WindowTest, ConsoleInTheWindowAnswersEveryLineUpToTheEndOrQuit) {
    auto session = [&](const std::string& input, const std::string& data) {
        auto r = testing_support::RunProcess("/usr/bin/xvfb-run",
                                             {"-a", HOLDOUT_BINARY, "--console", "--quiet", "--data-dir", (dir / data).string()},
                                             input, 120);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::istringstream out(r.out);
        int answers = 0;
        for (std::string line; std::getline(out, line);) answers += !line.empty() && line[0] == '{';
        return answers;
    };
    EXPECT_EQ(session("state\nstate\nstate\n", "ended"), 3) << "lines that came just before the end of input";
    // The reader may still take lines after the window loop has ended.
    std::string flood = "state\nquit\n";
    for (int i = 0; i < 2000; ++i) flood += "state\n";
    EXPECT_EQ(session(flood, "quit"), 2) << "nothing runs after quit";
}

// The game in a real window under a virtual X server: what it draws, and a real click.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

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
        dir =
            std::filesystem::temp_directory_path() / ("holdout-window-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::vector<nlohmann::json> Run(const std::string& commands, const std::string& scene = "main") {
        const auto file = dir / "commands.txt";
        std::ofstream(file) << commands;
        auto r = testing_support::RunProcess(
            std::string(HOLDOUT_SOURCE_DIR) + "/scripts/window-session",
            {(dir / "run").string(), file.string(), HOLDOUT_BINARY, "--scene", scene}, "", 180);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        std::vector<nlohmann::json> answers;
        std::ifstream in(dir / "run" / "answers.jsonl");
        std::string line;
        while (std::getline(in, line)) answers.push_back(nlohmann::json::parse(line));
        return answers;
    }
};

}  // namespace

// Counts the pixels of a box (window pixels, clipped) that pass a test.
template <class Pass>
int CountIn(const Picture& p, Box b, Pass pass) {
    int n = 0;
    for (int y = std::max(0, b.y0); y < std::min(p.height, b.y1); ++y)
        for (int x = std::max(0, b.x0); x < std::min(p.width, b.x1); ++x) n += pass(p.At(x, y), x, y);
    return n;
}

TEST_F(WindowTest, ARealClickOnPlayStartsTheLevelAndTheFightIsOnScreen) {
    const std::string base = (dir / "base.png").string(), fight = (dir / "fight.png").string();
    // The play button sits at (270, 420) from the lower left: window pixel (270, 540).
    // A new player's first move brings the play button (the tutorial's arrow points at it).
    auto answers = Run("walkto 0 -7\n"
                       "step 0.6\n"
                       "find HUD/PlayButton\n"
                       "screenshot " + base + "\n"
                       "@wait 4\n"
                       "@click 270 540\n"
                       "@sleep 0.3\n"
                       "step 0.1\n"
                       "game\n"
                       "step 14\n"
                       "zombie list\n"
                       "find Player\n"
                       "find HUD/Gold\n"
                       "screenshot " + fight + "\n"
                       "@wait 11\n");
    ASSERT_GE(answers.size(), 11u);
    for (const auto& a : answers) ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    ASSERT_EQ(answers[2]["screen"], nlohmann::json::array({270.0, 420.0})) << "the click below aims there";
    EXPECT_TRUE(answers[5]["inGameplay"].get<bool>()) << "the real click pressed play: " << answers[5].dump();

    Picture before, during;
    ASSERT_TRUE(before.Load(base));
    ASSERT_TRUE(during.Load(fight));
    const int h = during.height;

    // Every zombie that stands in the window is drawn where it stands: its body changed the
    // pixels above its feet since the base was empty.
    int seen = 0;
    for (const auto& z : answers[7]["zombies"]) {
        if (!z.contains("screen")) continue;
        const int x = static_cast<int>(z["screen"][0].get<double>());
        const int y = h - static_cast<int>(z["screen"][1].get<double>());
        if (x < 20 || x > during.width - 20 || y < 160 || y > h - 20) continue;  // off screen or under the HUD
        const Box body{x - 10, y - 36, x + 10, y};
        const int changed = CountIn(during, body, [&](const uint8_t* q, int px, int py) {
            const uint8_t* o = before.At(px, py);
            return std::abs(q[0] - o[0]) + std::abs(q[1] - o[1]) + std::abs(q[2] - o[2]) > 60;
        });
        EXPECT_GT(changed, 30) << "a zombie drawn at " << z.dump();
        ++seen;
    }
    EXPECT_GE(seen, 1) << "the wave is in view: " << answers[7].dump();

    // The player: the default skin's blue shirt around its feet.
    const Box player = AroundCenter(answers[8]["screen"], h, 40, 80);
    EXPECT_GT(CountIn(during, {player.x0, player.y0 - 40, player.x1, player.y1 - 40},
                      [](const uint8_t* q, int, int) { return q[2] > 150 && q[2] > q[0] + 60; }),
              20)
        << "the player in blue";
    // The HUD: the gold counter's coin.
    EXPECT_GT(CountIn(during, AroundCenter(answers[9]["screen"], h, 170, 56),
                      [](const uint8_t* q, int, int) { return q[0] > 220 && q[1] > 170 && q[2] < 90; }),
              100)
        << "the gold counter is drawn";
}

TEST_F(WindowTest, TheSampleSceneStaysReachableAndARealClickCountsOnItsButton) {
    const std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
    auto answers =
        Run("step 0.5\n"
            "screenshot " +
            before +
            "\n"
            "find Canvas/CountButton\n"
            "find Canvas/CountButton/Label\n"
            "@wait 4\n"
            "@click 270 200\n"
            "@sleep 0.3\n"
            "step 0.2\n"
            "text Canvas/CountButton/Label\n"
            "screenshot " +
            after +
            "\n"
            "@wait 7\n",
            "sample");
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
        "/usr/bin/xvfb-run",
        {"-a", HOLDOUT_BINARY, "--quiet", "--data-dir", (dir / "d").string(), "--screenshot", file, "--after", "0.3"},
        "", 120);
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

    // A write that fails is a failed run, with the reason on stderr even when quiet.
    auto full = testing_support::RunProcess("/usr/bin/xvfb-run",
                                            {"-a", HOLDOUT_BINARY, "--quiet", "--data-dir", (dir / "f").string(),
                                             "--screenshot", "/dev/full", "--after", "0.1"},
                                            "", 120);
    EXPECT_NE(full.exitCode, 0);
    EXPECT_NE(full.err.find("/dev/full"), std::string::npos) << full.err;
}

TEST_F(WindowTest, ConsoleInTheWindowAnswersEveryLineUpToTheEndOrQuit) {
    auto session = [&](const std::string& input, const std::string& data) {
        auto r = testing_support::RunProcess(
            "/usr/bin/xvfb-run", {"-a", HOLDOUT_BINARY, "--console", "--quiet", "--data-dir", (dir / data).string()},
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

TEST_F(WindowTest, LongStepsDrawOnlyWhatIsShownAndTheLastFrameIsOnScreen) {
    const std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
    auto answers =
        Run("find Canvas/CountButton/Label\n"
            "screenshot " +
            before +
            "\n"
            "render\n"
            "click Canvas/CountButton\n"
            "frames 2000\n"
            "render\n"
            "screenshot " +
            after +
            "\n"
            "screenshot /dev/full\n"
            "@wait 8\n",
            "sample");
    ASSERT_GE(answers.size(), 8u);
    for (size_t i = 0; i < 7; ++i) ASSERT_TRUE(answers[i]["ok"].get<bool>()) << i << " " << answers[i].dump();
    EXPECT_EQ(answers[4]["framesRun"], 2000);
    const auto drawn = answers[5]["framesDrawn"].get<int64_t>() - answers[2]["framesDrawn"].get<int64_t>();
    EXPECT_GE(drawn, 1) << "the last stepped frame is drawn";
    EXPECT_LT(drawn, 200) << "frames nobody sees are not drawn";

    // The frame read after the step is its last: the click shows in the label.
    Picture a, b;
    ASSERT_TRUE(a.Load(before));
    ASSERT_TRUE(b.Load(after));
    const Box label = AroundCenter(answers[0]["screen"], a.height, 200, 40);
    int changed = 0;
    for (int y = label.y0; y < label.y1; ++y)
        for (int x = label.x0; x < label.x1; ++x) {
            const uint8_t *p = a.At(x, y), *q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++changed;
        }
    EXPECT_GT(changed, 20) << "the counter shown changed";

    // A write that fails (a full disk) is an error, naming the file and why.
    EXPECT_FALSE(answers[7]["ok"].get<bool>()) << answers[7].dump();
    const std::string error = answers[7].value("error", "");
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
    EXPECT_NE(error.find("No space"), std::string::npos) << error;
}

TEST_F(WindowTest, AQuitDuringALongStepEndsItAndTheAnswerSaysHowFarItGot) {
    // Three hour-long steps back to back: the quit lands in the first, whatever the speed.
    auto answers =
        Run("state\n"
            "@wait 1\n"
            "frames 216000\n"
            "frames 216000\n"
            "frames 216000\n"
            "@sleep 0.3\n"
            "@signal TERM\n"
            "@wait 2\n");
    ASSERT_EQ(answers.size(), 2u) << "nothing runs after the quit";
    const auto& step = answers[1];
    ASSERT_TRUE(step["ok"].get<bool>()) << step.dump();
    EXPECT_EQ(step["stopped"], "quit") << step.dump();
    EXPECT_EQ(step["framesAsked"], 216000);
    const auto ran = step["framesRun"].get<int64_t>();
    EXPECT_GT(ran, 0);
    EXPECT_LT(ran, 216000);
    EXPECT_NEAR(step["secondsRun"].get<double>(), static_cast<double>(ran) / 60.0, 1e-3);
}

TEST_F(WindowTest, ARealClickOpensTheInventoryOverTheBaseAndAnotherClosesIt) {
    const std::string shot = (dir / "inventory.png").string();
    // The inventory button sits at (470, 250) from the lower left: window pixel (470, 710);
    // the panel's close button at (490, 900): window pixel (490, 60).
    // The button shows once the third room is open: the player buys it first.
    auto answers = Run("pref set gold 200 int\n"
                       "walkto 5 -2.5\n"
                       "step 3\n"
                       "step 0.6\n"
                       "find HUD/InventoryButton\n"
                       "@wait 5\n"
                       "@click 470 710\n"
                       "@sleep 0.3\n"
                       "step 0.2\n"
                       "inventory\n"
                       "text HUD/Inventory/Panel/Title\n"
                       "find HUD/Inventory/Panel/Title\n"
                       "find HUD/Inventory/Panel/Close\n"
                       "screenshot " + shot + "\n"
                       "@wait 11\n"
                       "@click 490 60\n"
                       "@sleep 0.3\n"
                       "step 0.2\n"
                       "inventory\n"
                       "game\n"
                       "@wait 14\n");
    ASSERT_GE(answers.size(), 14u);
    for (const auto& a : answers) ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    ASSERT_EQ(answers[4]["screen"], nlohmann::json::array({470.0, 250.0})) << "the first click aims there";
    ASSERT_EQ(answers[9]["screen"], nlohmann::json::array({490.0, 900.0})) << "the second click aims there";
    EXPECT_TRUE(answers[6]["open"].get<bool>()) << "the real click opened the inventory: " << answers[6].dump();
    EXPECT_EQ(answers[7]["text"], "Inventory");
    EXPECT_FALSE(answers[12]["open"].get<bool>()) << "the real click on close closed it";
    EXPECT_FALSE(answers[13]["paused"].get<bool>()) << "and the game runs again";

    Picture p;
    ASSERT_TRUE(p.Load(shot));
    // The title is drawn: light glyphs on the panel's dark backdrop.
    const Box title = AroundCenter(answers[8]["screen"], p.height, 240, 50);
    const int total = (title.x1 - title.x0) * (title.y1 - title.y0);
    const int light = CountIn(p, title, [](const uint8_t* q, int, int) { return q[0] > 200 && q[1] > 200 && q[2] > 200; });
    EXPECT_GT(light, total / 40) << "the title's glyphs";
    EXPECT_LT(light, total / 2);
    // The panel covers the base: the backdrop's dark blue over most of the middle of the screen.
    const int dark = CountIn(p, {0, 200, p.width, 500}, [](const uint8_t* q, int, int) {
        return std::abs(q[0] - 0x1B) < 12 && std::abs(q[1] - 0x20) < 12 && std::abs(q[2] - 0x30) < 12;
    });
    EXPECT_GT(dark, p.width * 300 / 4) << "the full-screen panel hides the base";
}

TEST_F(WindowTest, ANewPlayerSeesTheMoveHintAndAfterAMoveTheArrowToPlay) {
    const std::string hint = (dir / "hint.png").string(), arrow = (dir / "arrow.png").string();
    // The scene's view opens through the transition first.
    auto answers = Run("step 2\n"
                       "find Tutorial/DragToMove\n"
                       "text Tutorial/DragToMove/Text\n"
                       "screenshot " + hint + "\n"
                       "walkto 0 -7\n"
                       "step 0.5\n"
                       "find Tutorial/ArrowStart\n"
                       "text Tutorial/ArrowStart/Text\n"
                       "screenshot " + arrow + "\n"
                       "@wait 9\n");
    ASSERT_GE(answers.size(), 9u);
    for (const auto& a : answers) ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    EXPECT_TRUE(answers[1]["active"].get<bool>());
    EXPECT_EQ(answers[2]["text"], "Drag to move");
    EXPECT_TRUE(answers[6]["active"].get<bool>());
    EXPECT_EQ(answers[7]["text"], "Tap to play");

    // The hint's dark card is drawn where the interface says it is, with light text on it.
    Picture shot;
    ASSERT_TRUE(shot.Load(hint));
    const Box card = AroundCenter(answers[1]["screen"], shot.height, 400, 70);
    const int area = (card.x1 - card.x0) * (card.y1 - card.y0);
    EXPECT_GT(CountIn(shot, card, [](const uint8_t* c, int, int) { return c[0] < 60 && c[1] < 60 && c[2] < 70; }), area / 2);
    EXPECT_GT(CountIn(shot, card, [](const uint8_t* c, int, int) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }), 50);
}

TEST_F(WindowTest, ASettingsDialogIsDrawnWithItsTitle) {
    const std::string shot = (dir / "dialog.png").string();
    auto answers = Run("step 2\n"
                       "panel open settings\n"
                       "step 0.7\n"
                       "text SettingDialog/Panel/Title\n"
                       "find SettingDialog/Panel/Title\n"
                       "screenshot " + shot + "\n"
                       "@wait 3\n");
    ASSERT_GE(answers.size(), 6u);
    for (const auto& a : answers) ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    EXPECT_EQ(answers[3]["text"], "Settings");
    Picture p;
    ASSERT_TRUE(p.Load(shot));
    // The title's white letters on the dark panel, where the console says the title stands.
    const Box title = AroundCenter(answers[4]["screen"], p.height, 300, 60);
    const int light = CountIn(p, title, [](const uint8_t* q, int, int) { return q[0] > 200 && q[1] > 200 && q[2] > 200; });
    const int dark = CountIn(p, title, [](const uint8_t* q, int, int) { return q[0] < 60 && q[1] < 60 && q[2] < 70; });
    EXPECT_GT(light, 100) << "the title's letters are drawn";
    EXPECT_GT(dark, 3000) << "on the dialog's panel";
}

// A player's launch: the start-up scene's loading bar fills on screen, then the game opens.
TEST_F(WindowTest, TheStartUpShowsItsLoadingBarThenTheGame) {
    const std::string loading = (dir / "loading.png").string(), game = (dir / "game.png").string();
    // Before the app-open ad that the shipped settings show once the load is held.
    auto answers = Run("step 1.5\n"
                       "scene\n"
                       "text Loading/Label\n"
                       "find Loading/Bar\n"
                       "screenshot " + loading + "\n"
                       "step 9\n"
                       "scene\n"
                       "text HUD/EnvironmentProgress/Level\n"
                       "screenshot " + game + "\n"
                       "@wait 9\n",
                       "preload");
    ASSERT_GE(answers.size(), 9u);
    for (const auto& a : answers) ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    EXPECT_EQ(answers[1]["active"], "Preload");
    const double bar = answers[1]["startup"]["progressBar"].get<double>();
    EXPECT_GT(bar, 0.1);
    EXPECT_LT(bar, 0.3);
    EXPECT_EQ(answers[2]["text"], "Loading...");
    EXPECT_EQ(answers[6]["active"], "Main");
    EXPECT_DOUBLE_EQ(answers[6]["startup"]["progressBar"].get<double>(), 1.0);
    EXPECT_EQ(answers[7]["text"], "LEVEL 1");

    // The bar's green fill covers its left part only, as far as the bar has run.
    Picture shot;
    ASSERT_TRUE(shot.Load(loading));
    const Box barBox = AroundCenter(answers[3]["screen"], shot.height, 400, 20);
    const auto green = [](const uint8_t* c, int, int) { return c[1] > 160 && c[0] < 140 && c[2] < 140; };
    const int mid = (barBox.x0 + barBox.x1) / 2;
    EXPECT_GT(CountIn(shot, {barBox.x0 + 5, barBox.y0, barBox.x0 + 40, barBox.y1}, green), 200) << "filled at the left";
    EXPECT_LT(CountIn(shot, {mid + 60, barBox.y0, barBox.x1, barBox.y1}, green), 40) << "empty at the right";
    // The loading screen's dark green reaches into the window's corners.
    for (const auto& [x, y] : {std::pair{1, 1}, {shot.width - 2, 1}, {1, shot.height - 2}, {shot.width - 2, shot.height - 2}}) {
        const uint8_t* c = shot.At(x, y);
        EXPECT_TRUE(std::abs(c[0] - 0x1B) < 6 && std::abs(c[1] - 0x2A) < 6 && std::abs(c[2] - 0x1E) < 6)
            << "corner " << x << "," << y << ": " << int(c[0]) << " " << int(c[1]) << " " << int(c[2]);
    }

    // Then the game's base is on screen in place of the loading screen's dark green.
    Picture after;
    ASSERT_TRUE(after.Load(game));
    const int loadingGreen = CountIn(after, {0, 0, after.width, after.height}, [](const uint8_t* c, int, int) {
        return std::abs(c[0] - 0x1B) < 6 && std::abs(c[1] - 0x2A) < 6 && std::abs(c[2] - 0x1E) < 6;
    });
    EXPECT_LT(loadingGreen, after.width * after.height / 10);
}

TEST_F(WindowTest, TheFreeGoldOfferIsDrawnWithItsTitleAndItsGoldAmount) {
    const std::string shot = (dir / "offer.png").string();
    // The scene's view opens through the transition first.
    auto answers = Run("step 2\n"
                       "click AddGold\n"
                       "step 0.7\n"
                       "text HUD/FreeGold/Panel/Title\n"
                       "text HUD/FreeGold/Panel/Amount\n"
                       "find HUD/FreeGold/Panel/Title\n"
                       "find HUD/FreeGold/Panel/Amount\n"
                       "screenshot " + shot + "\n"
                       "@wait 8\n");
    ASSERT_GE(answers.size(), 8u);
    for (const auto& a : answers) ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
    EXPECT_EQ(answers[3]["text"], "Free gold");
    EXPECT_EQ(answers[4]["text"], "+200");
    Picture p;
    ASSERT_TRUE(p.Load(shot));
    const Box title = AroundCenter(answers[5]["screen"], p.height, 300, 60);
    const int light = CountIn(p, title, [](const uint8_t* q, int, int) { return q[0] > 200 && q[1] > 200 && q[2] > 200; });
    EXPECT_GT(light, 100) << "the title's letters are drawn";
    // The amount in the gold of the coins.
    const Box amount = AroundCenter(answers[6]["screen"], p.height, 160, 60);
    const int gold = CountIn(p, amount, [](const uint8_t* q, int, int) { return q[0] > 200 && q[1] > 160 && q[2] < 120; });
    EXPECT_GT(gold, 80) << "the amount is drawn in gold";
}

// The review gallery's screens hold what they show: the banner, the game-over panel, the boss
// level's number and the HUD drawn twice as large on a screen twice as wide.
TEST_F(WindowTest, TheGalleryShowsTheBannerTheFallTheBossLevelAndAScaledHud) {
    const auto out = dir / "gallery";
    auto r = testing_support::RunProcess("/usr/bin/env",
                                         {"GALLERY_ONLY=victory gameover boss hud-1080",
                                          std::string(HOLDOUT_SOURCE_DIR) + "/scripts/gallery", out.string(),
                                          HOLDOUT_BINARY},
                                         "", 400);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    auto answers = [&](const char* screen) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(out / screen / "answers.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        for (const auto& a : lines) EXPECT_TRUE(a["ok"].get<bool>()) << screen << ": " << a.dump();
        return lines;
    };
    // The answer of `find path`, and the text of the first `text` asked.
    auto found = [](const std::vector<nlohmann::json>& lines, const char* path) {
        for (const auto& a : lines)
            if (a.value("path", "") == path) return a;
        return nlohmann::json::object();
    };
    auto said = [](const std::vector<nlohmann::json>& lines) {
        for (const auto& a : lines)
            if (a.contains("text")) return a["text"];
        return nlohmann::json();
    };
    const auto orange = [](const uint8_t* c, int, int) { return c[0] > 230 && c[1] > 160 && c[1] < 200 && c[2] < 40; };

    const auto victory = answers("victory");
    EXPECT_EQ(said(victory), "VICTORY");
    const auto shown = found(victory, "HUD/Victory");
    ASSERT_TRUE(shown.value("active", false)) << "the banner is up when the picture is taken";
    Picture banner;
    ASSERT_TRUE(banner.Load((out / "victory.png").string()));
    EXPECT_GT(CountIn(banner, AroundCenter(shown["screen"], banner.height, 460, 230), orange), 460 * 230 / 2)
        << "the banner at full size";
    // The hint a broken barrier brings at the same moment stays clear of the banner's text.
    if (const auto hint = found(victory, "Tutorial/RebuildBarrier"); hint.value("active", false)) {
        EXPECT_GE(std::abs(hint["screen"][1].get<double>() - shown["screen"][1].get<double>()), (230 + 80) / 2.0);
    }

    const auto fall = answers("gameover");
    EXPECT_EQ(said(fall), "You fell!");
    EXPECT_TRUE(found(fall, "HUD/GameOver").value("active", false));

    const auto boss = answers("boss");
    EXPECT_EQ(said(boss), "LEVEL 10");
    size_t wave = 0;
    for (const auto& a : boss)
        if (a.contains("zombies")) wave = a["zombies"].size();
    EXPECT_GT(wave, 0u) << "the boss level's wave is on";

    // Every HUD place doubles, and the gold counter's coin is drawn there at twice the size.
    const auto large = answers("hud-1080");
    Picture hud;
    ASSERT_TRUE(hud.Load((out / "hud-1080.png").string()));
    ASSERT_EQ(hud.width, 1080);
    ASSERT_EQ(hud.height, 1920);
    const auto gold = found(large, "HUD/Gold")["screen"], play = found(large, "HUD/PlayButton")["screen"];
    ASSERT_TRUE(gold.is_array() && play.is_array());
    EXPECT_NEAR(gold[0].get<double>(), 2 * 100.0, 1.0);
    EXPECT_NEAR(gold[1].get<double>(), 1920 - 2 * 40.0, 1.0);
    EXPECT_NEAR(play[0].get<double>(), 2 * 270.0, 1.0);
    EXPECT_GT(CountIn(hud, AroundCenter(gold, hud.height, 340, 112),
                      [](const uint8_t* q, int, int) { return q[0] > 220 && q[1] > 170 && q[2] < 90; }),
              4 * 100)
        << "the coin at twice the size";
}

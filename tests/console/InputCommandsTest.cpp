/*
 * Sends the `click`, `find`, `stick` and `touch` console commands to a small user interface built
 * for each test, and checks both the JSON answer and the effect on buttons and a joystick. Clicks
 * count at once, while stick and touch input is queued and shows only after `Step` has run a
 * frame.
 */
#include <nlohmann/json.hpp>

#include "console/Console.h"
#include "console/InputCommands.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "support/TestWorld.h"
#include "support/UiBuilder.h"

using namespace engine;
using namespace testing_support;
using nlohmann::json;

namespace {

class InputCommandsTest : public TestWorld {
protected:
    // The base set-up runs first, before E() is handed to the commands.
    void SetUp() override {
        TestWorld::SetUp();
        holdout::RegisterInputCommands(console, E());
    }
    json Run(const std::string& line) { return json::parse(console.Execute(line)); }
    holdout::Console console;
};

}  // namespace

TEST_F(InputCommandsTest, ClickReachesButtonsByPathOrNameAndRefusesWhatAFingerCouldNot) {
    Canvas* canvas = MakeCanvas("HUD");
    Clicks play, rebuild;
    MakeButton("Play Button", canvas->GetTransform(), 100, 100, 200, 100, &play);
    Button* r = MakeButton("Rebuild", canvas->GetTransform(), 100, 300, 200, 100, &rebuild);

    EXPECT_TRUE(Run("click \"HUD/Play Button\"")["ok"]);
    json byName = Run("click \"Play Button\"");
    EXPECT_TRUE(byName["ok"]);
    EXPECT_EQ(byName["clicked"], "HUD/Play Button");
    // One click by full path and one by bare name, both landing on the same button.
    EXPECT_EQ(play.count, 2);

    r->SetInteractable(false);
    json refused = Run("click Rebuild");
    EXPECT_FALSE(refused["ok"]);
    EXPECT_NE(refused["error"].get<std::string>().find("not interactable"), std::string::npos);
    r->SetInteractable(true);

    // Spans x 0 to 540 and y 250 to 450, which takes in the centre of Rebuild at (200, 350) but
    // leaves Play Button, ending at y 200, free.
    MakeImage("Overlay", canvas->GetTransform(), 0, 250, 540, 200);
    json covered = Run("click Rebuild");
    EXPECT_FALSE(covered["ok"]);
    EXPECT_NE(covered["error"].get<std::string>().find("covered at its centre by 'HUD/Overlay'"), std::string::npos);
    // Neither the disabled nor the covered click got through to the button.
    EXPECT_EQ(rebuild.count, 0);

    EXPECT_FALSE(Run("click Nowhere")["ok"]);
    EXPECT_FALSE(Run("click HUD/Overlay")["ok"]) << "no button on it or above it";
    EXPECT_FALSE(Run("click")["ok"]);
}

TEST_F(InputCommandsTest, FindStickAndTouch) {
    Canvas* canvas = MakeCanvas("HUD");
    GameObject* area = MakeImage("Stick", canvas->GetTransform(), 0, 0, 540, 480);
    GameObject* ring = MakeImage("Ring", area->GetTransform(), 170, 140, 200, 200);
    auto* stick = area->AddComponent<Joystick>();
    stick->background = &RequireRectTransform(*ring);

    json found = Run("find Ring");
    ASSERT_TRUE(found["ok"]);
    EXPECT_EQ(found["path"], "HUD/Stick/Ring");
    EXPECT_TRUE(found["active"]);
    // The centre of the ring: 170 + 200 / 2 and 140 + 200 / 2, with the parent at the origin.
    EXPECT_EQ(found["screen"], json::array({270.0, 240.0}));
    EXPECT_FALSE(Run("find Ghost")["ok"]);

    json moved = Run("stick 0.5 0");
    ASSERT_TRUE(moved["ok"]);
    EXPECT_EQ(moved["queued"], json::array({0.5, 0.0}));
    EXPECT_EQ(stick->Horizontal(), 0.0f) << "queued for the next frame";
    Step();
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    // The input (1, -1) has length 1.414, so scaling it to length 1 leaves -0.7071 on the vertical
    // axis.
    ASSERT_TRUE(Run("stick 1 -1")["ok"]);
    Step();
    EXPECT_NEAR(stick->Vertical(), -0.7071f, 1e-4f) << "kept inside the unit circle";
    EXPECT_FALSE(Run("stick 2 0")["ok"]);
    EXPECT_FALSE(Run("stick 0.5")["ok"]);

    // 50 to the right of the ring's centre at 270, half of its radius of 100, hence 0.5. The stick
    // stood at about 0.707 before, so the new value can only come from the touch.
    json down = Run("touch down 320 240");
    ASSERT_TRUE(down["ok"]);
    EXPECT_EQ(down["over"], "HUD/Stick/Ring");
    Step();
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f) << "the queued touch reached the stick in the next frame";
    EXPECT_FALSE(Run("touch press 1 2")["ok"]);
    EXPECT_FALSE(Run("touch up 1 nan")["ok"]);
    stick->SetEnabled(false);
    // The command still answers ok, since it only queues the input; the stick ignores it when the
    // frame runs.
    EXPECT_TRUE(Run("stick 0 1")["ok"]);
    Step();
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f)) << "a switched-off stick takes no input";
}

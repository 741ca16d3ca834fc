/*
 * Checks how anchors, pivot, canvas scale and local scale combine into a world rectangle. One
 * corner element is followed through a resize, a safe-area change and a scaling, each step
 * starting from the state the last one left.
 */
#include "engine/ui/Screen.h"
#include "support/TestWorld.h"
#include "support/UiBuilder.h"

using namespace engine;
using namespace testing_support;

namespace {

class RectTransformTest : public TestWorld {};

// Compares with a small tolerance, since scales and anchor fractions leave rounding errors.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace

TEST_F(RectTransformTest, AnchorsFollowTheScreenAndTheCanvasScale) {
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;  // reference 540 x 960, width matched
    GameObject* safe = GameObject::Create("Safe", &canvas->GetTransform());
    RequireRectTransform(*safe).Stretch();
    GameObject* corner = GameObject::Create("Corner", &safe->GetTransform());
    RectTransform& r = RequireRectTransform(*corner);
    r.SetAnchors({1, 1}, {1, 1});
    r.SetPivot({1, 1});
    r.SetSizeDelta({100, 50});
    r.SetAnchoredPosition({-10, -20});
    // The top right corner is the pivot, so x = 540 - 10 - 100 = 430 and y = 960 - 20 - 50 = 890.
    ExpectRect(r.WorldRect(), 430, 890, 100, 50);
    EXPECT_EQ(r.AnchoredPosition(), glm::vec2(-10, -20));

    Screen::SetResolution(1080, 1920);
    Step();  // canvases refit after LateUpdate
    EXPECT_FLOAT_EQ(canvas->EffectiveScaleFactor(), 2.0f);
    ExpectRect(r.WorldRect(), 860, 1780, 200, 100);
    EXPECT_EQ(r.AnchoredPosition(), glm::vec2(-10, -20)) << "anchored values survive the resize";

    // A safe-area fitter sets anchors from the screen's safe area; children follow.
    Screen::SetSafeArea({0, 100, 1080, 1720});
    const Rect area = Screen::SafeArea();
    RequireRectTransform(*safe).SetAnchors({area.x / 1080, area.y / 1920},
                                           {(area.x + area.width) / 1080, (area.y + area.height) / 1920});
    // The safe area ends at 100 + 1720 = 1820, so y = 1820 - 40 - 100 = 1680.
    ExpectRect(r.WorldRect(), 860, 1680, 200, 100);

    // Moving and scaling the Transform moves and scales the element about its pivot.
    corner->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The pivot at (1060, 1780) stays put while the size halves, giving x = 1060 - 100 and y =
    // 1780 - 50.
    ExpectRect(r.WorldRect(), 960, 1730, 100, 50);
    // A zero width is refused and the previous resolution stays in force.
    EXPECT_FALSE(Screen::SetResolution(0, 10));
    EXPECT_EQ(Screen::Width(), 1080);
}

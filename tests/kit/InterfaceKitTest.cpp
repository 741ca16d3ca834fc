/*
 * Builds interface pieces with the kit on a test canvas and checks where they land, what takes a
 * touch and which sprites they name. Positions are compared as world rectangles, after a step
 * wherever the screen size has changed, since the layout has to catch up first. Touches go through
 * the event system's raycast, so a decoration that wrongly takes hits shows up as the wrong
 * object. The last test brings up the missing-video notice through the advertisement service and
 * checks it against a button underneath.
 */
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "kit/AdsNotAvailablePrefab.h"
#include "kit/GameIcons.h"
#include "kit/InterfaceKit.h"
#include "kit/KitTestWorld.h"
#include "kit/PopScale.h"
#include "kit/UIFillAnimation.h"
#include "services/AdsNotAvailable.h"
#include "services/Advertisements.h"

using Box = InterfaceKit::Box;

namespace {

class InterfaceKitTest : public kit_test::KitTestWorld {
protected:
    static void ExpectRect(const engine::Rect& r, const engine::Rect& expected) {
        EXPECT_NEAR(r.x, expected.x, 0.01f);
        EXPECT_NEAR(r.y, expected.y, 0.01f);
        EXPECT_NEAR(r.width, expected.width, 0.01f);
        EXPECT_NEAR(r.height, expected.height, 0.01f);
    }
};

}  // namespace

TEST_F(InterfaceKitTest, ScreenCanvasesScaleThePortraitReference) {
    // On the 540 by 960 screen the top centre is (270, 960). Moving down 60 puts the title's
    // centre at (270, 900), and half of 500 by 60 off that gives the corner (20, 870).
    engine::GameObject* title =
        InterfaceKit::MakeElement("Title", canvas->GetTransform(), Box::At({0.5f, 1.0f}, {0, -60}, {500, 60}));
    const engine::RectTransform& r = *title->GetComponent<engine::RectTransform>();
    ExpectRect(r.WorldRect(), {20, 870, 500, 60});
    engine::Screen::SetResolution(1080, 1920);
    Step();
    // Both sides of the screen have doubled, so position and size double exactly.
    ExpectRect(r.WorldRect(), {40, 1740, 1000, 120});
    // The width alone would scale by 1080 / 540 = 2 and the height by 1440 / 960 = 1.5, hence the
    // two limits below.
    engine::Screen::SetResolution(1080, 1440);  // wider than the reference: between width and height
    Step();
    EXPECT_GT(r.WorldRect().width, 500.0f * 1.5f);
    EXPECT_LT(r.WorldRect().width, 500.0f * 2.0f);
}

TEST_F(InterfaceKitTest, ButtonsTakeClicksAndTheirDecorationsDoNot) {
    InterfaceKit::ButtonStyle style;
    style.icon = InterfaceKit::ICON_COIN;
    style.popScale = true;
    style.label.size = 30;
    InterfaceKit::ButtonParts b =
        InterfaceKit::MakeButton("Buy", canvas->GetTransform(), Box::At({0.5f, 0.5f}, {0, 0}, {240, 80}), "120", style);
    int clicks = 0;
    b.button->onClick.AddListener([&clicks] { ++clicks; });
    StepSeconds(0.5f);  // popped in
    auto& events = E().GetSubsystem<engine::EventSystem>();
    // The button is 240 wide around x = 270, so its left edge is at 150 and the second point lies
    // 40 inside it, over the icon.
    const glm::vec2 centre(270, 480), onIcon(150 + 40, 480);
    EXPECT_EQ(events.Raycast(centre), &b.button->GetGameObject()) << "the label does not take the hit";
    EXPECT_EQ(events.Raycast(onIcon), &b.button->GetGameObject()) << "nor the icon";
    // Click returns the object that handled it, so null would mean that no handler was found.
    EXPECT_NE(events.Click(b.button->GetGameObject()), nullptr);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.label->GetText(), "120");
    EXPECT_EQ(b.label->GetFontSize(), 30);
    EXPECT_EQ(b.image->GetSprite(), "button");
    ASSERT_NE(b.icon, nullptr);
    EXPECT_EQ(b.icon->GetSprite(), "icon_coin");
    EXPECT_GE(b.label->GetRectTransform().WorldRect().x, b.icon->GetRectTransform().WorldRect().Max().x)
        << "the label starts after the icon";
    EXPECT_EQ(b.pop, b.button->GetGameObject().GetComponent<PopScale>());

    InterfaceKit::ButtonParts plain =
        InterfaceKit::MakeButton("Plain", canvas->GetTransform(), Box::At({0.5f, 0.2f}, {0, 0}, {200, 60}), "OK");
    // Icon and pop are optional parts: with the default style they stay null, so callers have to
    // test them before use.
    EXPECT_EQ(plain.icon, nullptr);
    EXPECT_EQ(plain.pop, nullptr);
}

TEST_F(InterfaceKitTest, FillBarsOnScreenAndOverObjects) {
    InterfaceKit::FillBarStyle style;
    style.value = 0.25f;
    InterfaceKit::FillBarParts bar =
        InterfaceKit::MakeFillBar("Progress", canvas->GetTransform(), Box::At({0.5f, 0.5f}, {0, 0}, {300, 30}), style);
    EXPECT_EQ(bar.fill->type, engine::ImageType::Filled);
    EXPECT_EQ(bar.fill->fillMethod, engine::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar.fill->GetFillAmount(), 0.25f);
    // The bar covers (120, 465) to (420, 495) and the fill sits 3 inside each edge, which gives
    // 294 by 24. The rectangle keeps its full width at a quarter full, because the amount cuts the
    // drawn image and not the layout.
    ExpectRect(bar.fill->GetRectTransform().WorldRect(), {123, 468, 294, 24});
    ASSERT_NE(bar.animation, nullptr);
    EXPECT_EQ(bar.animation->imageFill.Get(), bar.fill);
    // With true the new amount is applied at once: it is read back without a step between.
    bar.animation->SetTargetValue(0.75f, true);
    EXPECT_FLOAT_EQ(bar.fill->GetFillAmount(), 0.75f);

    engine::GameObject* zombie = engine::GameObject::Create("Zombie");
    zombie->GetTransform().SetPosition({3, 0, 4});
    InterfaceKit::FillBarParts over = InterfaceKit::MakeWorldBar("HealthBar", zombie->GetTransform(), {0, 2.2f, 0},
                                                                 {1.6f, 0.2f}, InterfaceKit::FillBarStyle{});
    engine::Canvas* world = over.root->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->renderMode, engine::RenderMode::WorldSpace);
    // The bar hangs 2.2 above an object at (3, 0, 4), so its centre is at x = 3 and y = 2.2. The
    // depth is not covered, as a Rect has only two axes.
    const engine::Rect r = over.back->GetRectTransform().WorldRect();
    EXPECT_NEAR(r.width, 1.6f, 1e-4f) << "world units";
    EXPECT_NEAR(r.Center().x, 3.0f, 1e-4f);
    EXPECT_NEAR(r.Center().y, 2.2f, 1e-4f);
}

TEST_F(InterfaceKitTest, IconNamesDrawTheirShapes) {
    const std::vector<engine::RenderWorld::SpriteIcon> table = GameIcons::Table();
    for (const char* icon :
         {InterfaceKit::ICON_COIN, InterfaceKit::ICON_DIAMOND, InterfaceKit::ICON_VIDEO, InterfaceKit::ICON_LOCK,
          InterfaceKit::ICON_STAR, InterfaceKit::ICON_CLOSE, InterfaceKit::ICON_PLAY}) {
        bool drawn = false;
        // An icon is matched when a table word occurs anywhere in its name, so a renamed icon must
        // keep such a word.
        for (const auto& entry : table) drawn = drawn || std::string(icon).find(entry.word) != std::string::npos;
        EXPECT_TRUE(drawn) << icon;
    }
    // The reverse rule: a plain shape's name must contain no table word. A short new word in the
    // table can break this by turning up inside one of these names.
    for (const char* shape : {InterfaceKit::SPRITE_PANEL, InterfaceKit::SPRITE_BUTTON, InterfaceKit::SPRITE_BAR})
        for (const auto& entry : table)
            EXPECT_EQ(std::string(shape).find(entry.word), std::string::npos) << shape << " would draw an icon";
}

TEST_F(InterfaceKitTest, TheNoVideoNoticeSitsOverEverythingAndLetsTouchesThrough) {
    // Set before the video is asked for, because the notice that the request brings up is expected
    // to carry this prefab's text.
    Korvane::Ads::AdsNotAvailable::SetDefaultTemplate(AdsNotAvailablePrefab::Make());
    // The button spans (120, 330) to (420, 630), so the screen centre probed at the end lies on
    // it.
    InterfaceKit::ButtonParts under =
        InterfaceKit::MakeButton("Under", canvas->GetTransform(), Box::At({0.5f, 0.5f}, {0, 0}, {300, 300}), "");
    // No video can be shown here, so the request returns false, and that refusal is what raises
    // the notice.
    EXPECT_FALSE(Korvane::Ads::Advertisements::Instance()->ShowRewardedVideo([](bool) {}, "Revive"));
    Step();
    Korvane::Ads::AdsNotAvailable* notice = Korvane::Ads::AdsNotAvailable::Instance();
    ASSERT_TRUE(notice->IsShown());
    engine::Canvas* overlay = notice->obj->GetComponent<engine::Canvas>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_GT(overlay->sortingOrder, canvas->sortingOrder);
    std::vector<engine::Text*> texts;
    notice->obj->GetComponentsInChildren(texts);
    // Exactly one text is required before the first is read; an empty list would make the index
    // below invalid.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), AdsNotAvailablePrefab::TEXT);
    StepSeconds(0.3f);
    // Drawing order alone would favour the notice, so hitting the button shows that the notice's
    // graphics do not take touches.
    EXPECT_EQ(E().GetSubsystem<engine::EventSystem>().Raycast({270, 480}), &under.button->GetGameObject());
}

/*
 * Puts small interface components into a running game world, steps it frame by frame and reads
 * back what they did to labels, sprites, anchors, canvases and the log. The tests set a
 * component's public fields before the first step, because that is when it starts and reads them.
 * Several tests set the time scale to zero, so any movement they still see must run on real time.
 * Bare objects made with GameObject::Create stand outside the canvas where a component needs no
 * rectangle or must cope without one.
 */
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Toggle.h"
#include "foundation/TextPopupPool.h"
#include "kit/CanvasOrder.h"
#include "kit/InterfaceKit.h"
#include "kit/KitTestWorld.h"
#include "kit/MSafeArea.h"
#include "kit/StarDisplay.h"
#include "kit/TweenSettings.h"
#include "kit/UINumberSelect.h"
#include "kit/UITabToggle.h"
#include "kit/UITextPopup.h"
#include "kit/UITextPopupManager.h"
#include "kit/UITextPopupPrefab.h"

using Box = InterfaceKit::Box;
using engine::Log;
using engine::LogLevel;

namespace {
class KitComponentsTest : public kit_test::KitTestWorld {};
}  // namespace

TEST_F(KitComponentsTest, NumberSelectWrapsBothWaysAndShowsOneMore) {
    engine::Text* label = InterfaceKit::MakeLabel("Number", canvas->GetTransform(), Box::Fill(), "");
    auto* select = label->GetGameObject().AddComponent<UINumberSelect>();
    select->numberText = label;
    select->maxIndex = 5;
    Step();
    EXPECT_EQ(label->GetText(), "1") << "refreshed when it starts";
    enum class Op { Inc, Dec, Change };
    struct Case {
        int maxIndex, current;
        Op op;
        int x;
        int expected;
    };
    // With maxIndex 5 the index stays in 0 to 4: one down from 0 gives 4, one up from 4 gives 0, a
    // change by 7 from 0 gives 7 - 5 = 2 and a change by -1 gives 4. With maxIndex 0 there is no
    // wrapping, so 3 goes to 4 or 2, and 0 changed by 9 is 9.
    const Case cases[] = {
        {5, 0, Op::Dec, 0, 4},     {5, 4, Op::Inc, 0, 0}, {5, 2, Op::Inc, 0, 3}, {5, 0, Op::Change, 7, 2},
        {5, 0, Op::Change, -1, 4}, {0, 3, Op::Inc, 0, 4}, {0, 3, Op::Dec, 0, 2}, {0, 0, Op::Change, 9, 9},
    };
    for (const Case& c : cases) {
        // Both fields are written directly, so a case does not depend on the one before it. The
        // label catches up when the operation runs.
        select->maxIndex = c.maxIndex;
        select->current = c.current;
        if (c.op == Op::Inc) select->IncNumber();
        if (c.op == Op::Dec) select->DecNumber();
        if (c.op == Op::Change) select->ChangeNumber(c.x);
        EXPECT_EQ(select->current, c.expected) << "max " << c.maxIndex << " from " << c.current;
        EXPECT_EQ(label->GetText(), std::to_string(c.expected + 1));
    }
    std::vector<int> picked;
    select->onSelectNumber.AddListener([&picked](int v) { picked.push_back(v); });
    // Listeners get the zero-based index, not the number on the label. The last case left current
    // at 9, so 9 arrives here while the label reads 10.
    select->OnSelect();
    EXPECT_EQ(picked, std::vector<int>{9});
}

TEST_F(KitComponentsTest, StarsFillUpToTheAmount) {
    engine::GameObject* row = InterfaceKit::MakeElement("Stars", canvas->GetTransform(), Box::Fill());
    auto* stars = row->AddComponent<StarDisplay>();
    for (int i = 0; i < 3; ++i)
        stars->star.emplace_back(
            InterfaceKit::MakeImage("Star" + std::to_string(i), row->GetTransform(),
                                    Box::At({0.2f * static_cast<float>(i + 1), 0.5f}, {}, {40, 40}), ""));
    // The first sprite is the lit star and the second the unlit one, so the order of this list
    // matters.
    stars->img = {"icon_star_on", "icon_star_off"};
    struct Case {
        int amount;
        std::vector<std::string> sprites;
    };
    const std::string on = "icon_star_on", off = "icon_star_off";
    // An amount of 2 lights the first two of three stars. An amount of 7 is more than there are
    // stars and lights the three that exist.
    const Case cases[] = {{0, {off, off, off}}, {2, {on, on, off}}, {3, {on, on, on}}, {7, {on, on, on}}};
    for (const Case& c : cases) {
        stars->GetActiveStar(c.amount);
        std::vector<std::string> got;
        for (const auto& s : stars->star) got.push_back(s->GetSprite());
        EXPECT_EQ(got, c.sprites) << c.amount;
    }
}

TEST_F(KitComponentsTest, TabsGrowWhenSelectedAndPushTheirNeighbours) {
    engine::GameObject* row =
        InterfaceKit::MakeElement("Tabs", canvas->GetTransform(), Box::At({0.5f, 0.5f}, {}, {400, 100}));
    // The row stays hidden while it is built, so the tabs first react when their toggle, layout
    // and sprites are in place.
    row->SetActive(false);
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childForceExpandWidth = false;
    // The layout has to count a child's scale as part of its width. Without this a grown tab would
    // overlap its neighbour instead of pushing it.
    layout->childScaleWidth = true;
    layout->spacing = 10.0f;
    UITabToggle* tabs[2] = {};
    engine::Toggle* toggles[2] = {};
    for (int i = 0; i < 2; ++i) {
        engine::Image* image =
            InterfaceKit::MakeImage("Tab" + std::to_string(i), row->GetTransform(), Box::At({0, 0}, {}, {100, 80}), "");
        image->raycastTarget = true;
        toggles[i] = image->GetGameObject().AddComponent<engine::Toggle>();
        // Sets the state without telling listeners, so the tab has to read it from the toggle when
        // it is shown.
        toggles[i]->SetIsOnWithoutNotify(i == 0);
        tabs[i] = image->GetGameObject().AddComponent<UITabToggle>();
        tabs[i]->hg = layout;
        tabs[i]->curImg = image;
        tabs[i]->img = {"tab_selected", "tab_idle"};
        tabs[i]->scaleOnSelect = glm::vec3(1.3f);
    }
    engine::Time::SetTimeScale(0.0f);  // real time
    row->SetActive(true);              // shown: each tab takes its toggle's state
    // Lays the row out before any frame has run, so the position read next belongs to two tabs
    // that are still at their normal size.
    layout->LayoutNow();
    const float neighbourBefore = tabs[1]->GetTransform().LocalPosition().x;
    StepSeconds(0.5f);
    EXPECT_NEAR(tabs[0]->GetTransform().LocalScale().x, 1.3f, 1e-3f);
    EXPECT_NEAR(tabs[1]->GetTransform().LocalScale().x, 1.0f, 1e-3f);
    // A tab 100 wide at scale 1.3 takes up 130, so the neighbour moves by the extra 30. The
    // spacing of 10 is the same before and after.
    EXPECT_NEAR(tabs[1]->GetTransform().LocalPosition().x - neighbourBefore, 30.0f, 0.5f)
        << "the row made room for the grown tab";
    EXPECT_EQ(tabs[0]->curImg->GetSprite(), "tab_selected");
    EXPECT_EQ(tabs[1]->curImg->GetSprite(), "tab_idle");

    // The toggles share no group here, so the test switches one on and the other off itself.
    toggles[1]->SetIsOn(true);
    toggles[0]->SetIsOn(false);
    StepSeconds(0.5f);
    EXPECT_NEAR(tabs[0]->GetTransform().LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(tabs[1]->GetTransform().LocalScale().x, 1.3f, 1e-3f);
    EXPECT_EQ(tabs[0]->curImg->GetSprite(), "tab_idle");
    EXPECT_EQ(tabs[1]->curImg->GetSprite(), "tab_selected");
}

TEST_F(KitComponentsTest, SafeAreaFitsThePanelAndFollowsTheScreen) {
    // The rectangle is x, y, width and height in pixels. Its top edge is 40 + 880 = 920, which on
    // a screen 960 high gives anchors of 40 / 960 and 920 / 960.
    engine::Screen::SetSafeArea({0, 40, 540, 880});
    engine::GameObject* panel = InterfaceKit::MakeElement("SafeArea", canvas->GetTransform(), Box::Fill());
    auto* safe = panel->AddComponent<MSafeArea>();
    safe->Logging = true;
    // Capturing has to begin before the step, because the area is applied, and the message logged,
    // while the frame runs.
    Log::Capture log;
    Step();
    const engine::RectTransform& rect = *panel->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(rect.AnchorMin().y, 40.0f / 960.0f, 1e-6f);
    EXPECT_NEAR(rect.AnchorMax().y, 920.0f / 960.0f, 1e-6f);
    EXPECT_FLOAT_EQ(rect.AnchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(rect.AnchorMax().x, 1.0f);
    EXPECT_TRUE(log.Contains(
        LogLevel::Message, "New safe area applied to SafeArea: x=0, y=40, w=540, h=880 on full extents w=540, h=960"));
    Step(3);
    EXPECT_EQ(log.Count(LogLevel::Message), 1u) << "nothing changed, nothing applied";

    // Resolution and safe area both change before the next frame, so the panel is refitted once
    // and the message count goes from 1 to 2. The new top edge is 80 + 1760 = 1840.
    engine::Screen::SetResolution(1080, 1920);
    engine::Screen::SetSafeArea({30, 80, 1020, 1760});
    Step();
    EXPECT_EQ(log.Count(LogLevel::Message), 2u);
    EXPECT_NEAR(rect.AnchorMin().x, 30.0f / 1080.0f, 1e-6f);
    EXPECT_NEAR(rect.AnchorMax().y, 1840.0f / 1920.0f, 1e-6f);

    // Not conforming sideways keeps the full width.
    engine::GameObject* tall = InterfaceKit::MakeElement("Tall", canvas->GetTransform(), Box::Fill());
    auto* tallSafe = tall->AddComponent<MSafeArea>();
    // The safe area is still inset by 30 on the left, so an x anchor of 0 shows that the inset was
    // ignored. The y anchors follow it as before.
    tallSafe->ConformX = false;
    Step();
    const engine::RectTransform& tallRect = *tall->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(tallRect.AnchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(tallRect.AnchorMax().x, 1.0f);
    EXPECT_NEAR(tallRect.AnchorMin().y, 80.0f / 1920.0f, 1e-6f);
}

TEST_F(KitComponentsTest, SafeAreaWithoutARectangleIsRemovedWithAnError) {
    engine::GameObject* plain = engine::GameObject::Create("Plain");
    plain->AddComponent<MSafeArea>();
    // The reference turns false once the object is destroyed, which the raw pointer could not
    // tell. The whole object goes, not just the component.
    const engine::Ref<engine::GameObject> ref(plain);
    Log::Capture log;
    Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot apply safe area - no RectTransform found on Plain"));
    EXPECT_FALSE(ref);
}

TEST_F(KitComponentsTest, TextPopupsRiseFadeAndFreeThemselvesOnRealTime) {
    UITextPopupManager* manager = UITextPopupPrefab::BuildManager(
        canvas->GetTransform(), Box::At({0.2f, 0.9f}, {}, {10, 10}), Box::At({0.8f, 0.9f}, {}, {10, 10}), 3);
    Step();
    EXPECT_EQ(UITextPopupManager::Instance(), manager);
    TextPopupPool& gold = *manager->goldTextPool;
    ASSERT_EQ(gold.Count(), 3);
    // Get finds a free label but does not reserve it, so the Popup call below uses this same
    // label. A label becomes busy by being shown.
    engine::Text* label = gold.Get();
    auto* popup = label->GetGameObject().GetComponent<UITextPopup>();
    ASSERT_NE(popup, nullptr);
    engine::Time::SetTimeScale(0.0f);
    gold.Popup("+5");
    EXPECT_EQ(label->GetText(), "+5");
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());
    EXPECT_EQ(label->GetTransform().LocalPosition(), popup->initLocalPosition);
    EXPECT_FLOAT_EQ(label->GetColor().a, 1.0f);
    engine::Text* second = gold.Get();
    EXPECT_NE(second, label) << "a shown label is busy";
    StepSeconds(popup->duration * 0.5f);
    // Halfway through its time the popup has passed half of its rise, so it moves faster at first
    // and slows down. A steady rise would fail here.
    EXPECT_GT(label->GetTransform().LocalPosition().y, popup->initLocalPosition.y + popup->slideUp * 0.5f);
    EXPECT_LT(label->GetColor().a, 1.0f);
    // The extra 0.05 s carries the clock past the end, so that rounding to whole frames cannot
    // leave the popup just short of it.
    StepSeconds(popup->duration * 0.5f + 0.05f);
    EXPECT_FALSE(label->GetGameObject().ActiveSelf());
    EXPECT_EQ(gold.Get(), label) << "free again";
    gold.Popup("+1");
    // The label ended its first run raised and faded, so showing it again has to reset both
    // position and alpha.
    EXPECT_EQ(label->GetTransform().LocalPosition(), popup->initLocalPosition) << "starts over from the bottom";
    EXPECT_FLOAT_EQ(label->GetColor().a, 1.0f);
}

TEST_F(KitComponentsTest, CanvasOrderStacksInListOrder) {
    auto* order = engine::GameObject::Create("Order")->AddComponent<CanvasOrder>();
    engine::Canvas* a = InterfaceKit::MakeScreenCanvas("A", 7);
    engine::Canvas* b = InterfaceKit::MakeScreenCanvas("B", 3);
    // The place in the list decides the order. The null entry is skipped but still uses up number
    // 1, so a gets 2 and the fixture's canvas gets 3.
    order->canvases = {b, nullptr, a, canvas};
    order->Sort();
    EXPECT_EQ(b->sortingOrder, 0);
    EXPECT_EQ(a->sortingOrder, 2);
    EXPECT_EQ(canvas->sortingOrder, 3);
}

TEST_F(KitComponentsTest, TweenSettingsKillEveryTweenWhenTheyGo) {
    engine::GameObject* settings = engine::GameObject::Create("TweenSettings");
    settings->AddComponent<TweenSettings>();
    engine::Transform& t = engine::GameObject::Create("Moving")->GetTransform();
    // Both last 5 s, far longer than the frames stepped here, so they cannot drop out of the count
    // by finishing. One moves an object and the other is a bare delay, and both count as tweens.
    engine::DoMoveX(t, 10.0f, 5.0f);
    engine::DelayedCall(5.0f, [] {});
    Step();
    auto& tweens = E().GetSubsystem<engine::TweenManager>();
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    // The moving object stays alive, so its tween can end only because the settings object went.
    engine::Destroy(settings);
    Step();
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

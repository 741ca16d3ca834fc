/*
 * Injects pointer events into the input system, steps the world and checks which UI element
 * reacts. The cases build canvases, buttons, images and toggles at known rectangles, so a tap
 * position decides which elements compete for the hit. They cover stacking order, blocked and
 * disabled elements, drags against clicks, world-space canvases hit through a camera ray, and
 * toggle groups. Input takes effect only when the world is stepped, which both fixture helpers do
 * after injecting.
 */
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/TestWorld.h"
#include "support/UiBuilder.h"

using namespace engine;
using namespace testing_support;

namespace {

// Records drag callbacks on a scrolling panel.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string> calls;
    void OnBeginDrag(PointerEventData&) override { calls.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        // The cast to int gives short exact strings such as "drag 30" that can be compared as a
        // list.
        calls.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    }
    void OnEndDrag(PointerEventData&) override { calls.push_back("end"); }
};

class EventSystemTest : public TestWorld {
protected:
    // Press and release are queued before a single step, so a click has to work when both arrive
    // in the same frame.
    void Tap(float x, float y) {
        Input::Get().InjectPointer(0, PointerPhase::Down, {x, y});
        Input::Get().InjectPointer(0, PointerPhase::Up, {x, y});
        Step();
    }
    // Steps once per phase, so that moves are handled in separate frames and report separate
    // deltas.
    void Pointer(PointerPhase phase, float x, float y) {
        Input::Get().InjectPointer(0, phase, {x, y});
        Step();
    }
};

}  // namespace

TEST_F(EventSystemTest, ClickGoesToTheTopMostTargetBySortingOrderAndInteractable) {
    // The front canvas is created first, so only its sorting order puts it on top.
    Canvas* front = MakeCanvas("Front", 5);
    Canvas* back = MakeCanvas("Back", 0);
    Clicks a, b;
    // A spans 100 to 300 on both axes and B spans 150 to 350, so (120, 120) hits only A while
    // (200, 200) lies in both.
    MakeButton("A", back->GetTransform(), 100, 100, 200, 200, &a);
    Button* bButton = MakeButton("B", front->GetTransform(), 150, 150, 200, 200, &b);

    Tap(120, 120);  // only A is there
    Tap(200, 200);  // both: B's canvas sorts above
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(b.count, 1);

    bButton->SetInteractable(false);
    Tap(200, 200);
    EXPECT_EQ(a.count + b.count, 2) << "a button that is not interactable still covers A, and takes no click";

    front->GetGameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(200, 200);
    EXPECT_EQ(a.count, 2) << "a group that blocks no raycasts lets the pointer through";

    front->GetGameObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;
    bButton->SetInteractable(true);
    front->GetGameObject().GetComponent<CanvasGroup>()->interactable = false;
    Tap(200, 200);
    EXPECT_EQ(b.count, 1) << "a non-interactable group disables the buttons below it";

    // Puts the front canvas below Back's order of 0, so A gets its third click. Had the previous
    // tap leaked through the disabled B, the count would be 4.
    front->sortingOrder = -1;
    Tap(200, 200);
    EXPECT_EQ(a.count, 3);

    bButton->GetGameObject().SetActive(false);
    // Raised to the top again, so that only B being inactive can explain why the tap reaches A.
    front->sortingOrder = 9;
    Tap(200, 200);
    EXPECT_EQ(a.count, 4) << "inactive elements take no hits";
}

TEST_F(EventSystemTest, InsideACanvasChildrenAndLaterSiblingsAreOnTop) {
    Canvas* canvas = MakeCanvas("Canvas");
    Clicks panel, first, second, child;
    Button* p = MakeButton("Panel", canvas->GetTransform(), 0, 0, 540, 960, &panel);
    MakeButton("First", canvas->GetTransform(), 100, 100, 100, 100, &first);
    Button* s = MakeButton("Second", canvas->GetTransform(), 150, 100, 100, 100, &second);
    MakeButton("Child", p->GetTransform(), 400, 400, 50, 50, &child);

    Tap(175, 150);
    EXPECT_EQ(second.count, 1) << "the later sibling";
    // The order changes from Panel, First, Second to Panel, Second, First, so First now covers the
    // shared strip from x 150 to 200.
    s->GetTransform().SetSiblingIndex(1);
    Tap(175, 150);
    EXPECT_EQ(first.count, 1) << "after reordering, First is later";
    Tap(410, 410);
    EXPECT_EQ(child.count, 1) << "a child draws over its parent";
    Tap(10, 10);
    EXPECT_EQ(panel.count, 1);

    // A popped-in element at scale 0 is not there yet; at half scale it shrinks about its pivot.
    s->GetTransform().SetSiblingIndex(3);
    s->GetTransform().SetLocalScale({0, 0, 1});
    // x 240 lies in Second (150 to 250) but outside First (100 to 200), so a tap that misses
    // Second lands on the panel.
    Tap(240, 150);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(panel.count, 2);
    // The point depends on the pivot: with the corner (150, 100) as pivot the button spans x 150
    // to 200 and y 100 to 150 and is hit. About its centre it would start at y 125 and be missed.
    s->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    Tap(190, 120);
    EXPECT_EQ(second.count, 2);
    s->GetGameObject().GetComponent<Image>()->raycastTarget = false;
    Tap(190, 120);
    EXPECT_EQ(second.count, 2) << "no raycast target, no hit";
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOnThePressedHandlerAndADragCancelsIt) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* list = MakeImage("List", canvas->GetTransform(), 0, 0, 540, 400);
    auto* drag = list->AddComponent<DragProbe>();
    Clicks a, b;
    MakeButton("A", list->GetTransform(), 0, 0, 100, 100, &a);
    MakeButton("B", canvas->GetTransform(), 300, 500, 100, 100, &b);

    Pointer(PointerPhase::Down, 50, 50);
    Pointer(PointerPhase::Move, 55, 50);
    EXPECT_TRUE(drag->calls.empty()) << "below the drag threshold";
    Pointer(PointerPhase::Up, 55, 50);
    EXPECT_EQ(a.count, 1);

    Pointer(PointerPhase::Down, 50, 50);
    Pointer(PointerPhase::Move, 80, 50);
    Pointer(PointerPhase::Move, 70, 50);
    // The release is back over A at the point of the press, so only the drag can explain the
    // missing click. Its own move from 70 to 50 adds no drag call.
    Pointer(PointerPhase::Up, 50, 50);
    EXPECT_EQ(drag->calls, (std::vector<std::string>{"begin", "drag 30", "drag -10", "end"}));
    EXPECT_EQ(a.count, 1) << "the drag on the list cancelled the button's press";

    Pointer(PointerPhase::Down, 50, 50);
    Pointer(PointerPhase::Up, 350, 550);
    EXPECT_EQ(a.count + b.count, 1) << "pressed on A, released on B: no click";
}

TEST_F(EventSystemTest, WorldSpaceCanvasesTakeHitsThroughTheCameraRay) {
    Canvas* popup = MakeCanvas("Popup");
    popup->renderMode = RenderMode::WorldSpace;
    popup->GetTransform().SetPosition({10, 0, 5});
    RequireRectTransform(popup->GetGameObject()).SetSizeDelta({4, 2});
    Clicks open;
    Button* b = MakeButton("Open", popup->GetTransform(), 0, 0, 4, 2, &open);
    EventSystem& events = E().GetSubsystem<EventSystem>();
    EXPECT_EQ(events.Raycast({270, 480}), nullptr) << "no camera, no world-space hits";

    // A camera looking down +z whose screen centre sees x 10, y 0, one world unit per 100 pixels.
    events.SetCameraProjection(
        [](const glm::vec2& s, glm::vec3& origin, glm::vec3& dir) {
            origin = {10 + (s.x - 270) / 100, (s.y - 480) / 100, -10};
            dir = {0, 0, 1};
            return true;
        },
        [](const glm::vec3& w, glm::vec2& s) {
            // The inverse of the mapping above: x 12.3 gives 270 + 2.3 * 100 = 500. The two must
            // agree, or the tap at the projected point would miss the button.
            s = {270 + (w.x - 10) * 100, 480 + w.y * 100};
            return true;
        });
    EXPECT_EQ(events.Raycast({270, 480}), &b->GetGameObject());
    // Screen x 500 maps to world x 10 + 2.3 = 12.3, just past the button's right edge at 12.
    EXPECT_EQ(events.Raycast({500, 480}), nullptr);
    glm::vec2 at;
    ASSERT_TRUE(events.ScreenPointOf(b->GetGameObject(), at));
    EXPECT_NEAR(at.x, 270, 1e-3);
    Tap(at.x, at.y);
    EXPECT_EQ(open.count, 1);
}

TEST_F(EventSystemTest, TogglesInAGroupKeepOneOn) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* group = canvas->GetGameObject().AddComponent<ToggleGroup>();
    std::vector<std::string> changes;
    Toggle* tabs[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* o = MakeImage("Tab" + std::to_string(i), canvas->GetTransform(), 100.0f + 200 * i, 800, 100, 100);
        GameObject* check = MakeImage("Check", o->GetTransform(), 0, 0, 10, 10);
        tabs[i] = o->AddComponent<Toggle>();
        tabs[i]->graphic = check->GetComponent<Image>();
        tabs[i]->SetIsOnWithoutNotify(i == 0);
        tabs[i]->SetGroup(group);
        // Attached after the starting state and the group are set, so changes records only what
        // the taps cause. i is captured by value because the loop variable is gone by then.
        tabs[i]->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    }
    Tap(350, 850);
    // The order is part of the check: the old tab reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_FALSE(tabs[0]->IsOn());
    EXPECT_FALSE(tabs[0]->graphic->IsEnabled()) << "the check mark follows the state";
    Tap(350, 850);
    EXPECT_TRUE(tabs[1]->IsOn()) << "the last one on stays on";
    group->allowSwitchOff = true;
    Tap(350, 850);
    EXPECT_FALSE(group->AnyTogglesOn());
}

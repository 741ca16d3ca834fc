/*
 * Checks two animations by letting set amounts of time pass and reading the result: a panel that
 * scales in when shown and out when closed, and a bar whose fill moves towards a target. The panel
 * starts its animation by becoming active, so it is configured while hidden. The panel runs on
 * real time unless told otherwise, while the bar runs on game time, and tests for both stop the
 * clock to show it.
 */
#include "engine/time/Time.h"
#include "engine/tween/AnimationCurve.h"
#include "kit/InterfaceKit.h"
#include "kit/KitTestWorld.h"
#include "kit/PopScale.h"
#include "kit/UIFillAnimation.h"

using Box = InterfaceKit::Box;

namespace {

class PopScaleTest : public kit_test::KitTestWorld {
protected:
    // A hidden panel with a PopScale set up by `setUp`, then shown.
    template <typename F>
    PopScale* Show(F setUp) {
        engine::Image* panel = InterfaceKit::MakePanel("Panel", canvas->GetTransform(), Box::Fill(20), {});
        // Hiding comes before adding the component. If the panel were active, the pop could begin
        // with default values before setUp had changed them.
        panel->GetGameObject().SetActive(false);
        auto* pop = panel->GetGameObject().AddComponent<PopScale>();
        setUp(*pop);
        panel->GetGameObject().SetActive(true);
        return pop;
    }
    // The x axis stands for the whole scale, since the tests that set a scale give the three axes
    // the same value.
    float ScaleX(const PopScale& p) const { return p.TF().LocalScale().x; }
};

}  // namespace

TEST_F(PopScaleTest, PopInModes) {
    struct Case {
        const char* name;
        bool customScaleUp, scaleToTarget;
        float target, custom;
        float halfway, end;  // scale at half the duration and at its end
    };
    // A halfway value of -1 means it is not checked, because the scale is then somewhere along its
    // way. With an overshoot to 1.2 the first half runs from 0.1 to 1.2 and the second from 1.2
    // back to 1, or to 0.9 when customScaleUp supplies the end.
    const Case cases[] = {
        {"to full size", false, false, 1.0f, 0.0f, -1.0f, 1.0f},
        {"overshoot that settles", false, false, 1.2f, 0.0f, 1.2f, 1.0f},
        {"to the target and stay", false, true, 1.2f, 0.0f, -1.0f, 1.2f},
        {"custom second step", true, false, 1.2f, 0.9f, 1.2f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopScale* pop = Show([&c](PopScale& p) {
            p.customScaleUp = c.customScaleUp;
            p.scaleToTarget = c.scaleToTarget;
            p.targetScale = glm::vec3(c.target);
            p.customScale = glm::vec3(c.custom);
            p.startScale = glm::vec3(0.1f);
        });
        EXPECT_FLOAT_EQ(ScaleX(*pop), 0.1f) << "starts at startScale the moment it is shown";
        StepSeconds(0.2f);
        if (c.halfway > 0.0f) {
            EXPECT_NEAR(ScaleX(*pop), c.halfway, 1e-3f);
        }
        // Together with the 0.2 s above this makes 0.45 s, just past the full pop of about 0.4 s.
        StepSeconds(0.25f);
        EXPECT_NEAR(ScaleX(*pop), c.end, 1e-3f);
    }
}

TEST_F(PopScaleTest, RealTimeUnlessToldOtherwise) {
    engine::Time::SetTimeScale(0.0f);
    PopScale* realTime = Show([](PopScale&) {});
    PopScale* gameTime = Show([](PopScale& p) { p.ignoreTimescale = false; });
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(ScaleX(*realTime), 1.0f);
    // With the clock stopped the panel stays at its start scale, which is 0 by default.
    EXPECT_FLOAT_EQ(ScaleX(*gameTime), 0.0f);
}

TEST_F(PopScaleTest, Closing) {
    PopScale* pop = Show([](PopScale&) {});
    StepSeconds(0.5f);
    engine::GameObject& o = pop->GetGameObject();
    pop->OnClose();
    StepSeconds(0.15f);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_GT(ScaleX(*pop), 0.0f);
    EXPECT_LT(ScaleX(*pop), 1.0f);
    o.SetActive(true);  // shown again while closing: still active, so nothing changes
    // This makes 0.35 s since OnClose. Had the SetActive call restarted the pop, the panel would
    // be visible and growing by now.
    StepSeconds(0.2f);
    EXPECT_FALSE(o.ActiveSelf()) << "the close completes";
    EXPECT_FLOAT_EQ(ScaleX(*pop), 0.0f);

    pop->OnClose();  // already hidden: nothing happens
    Step();
    EXPECT_FALSE(o.ActiveSelf());

    // With no duration the panel is hidden inside the OnClose call, before any frame runs, and its
    // scale is left at 1.
    PopScale* instant = Show([](PopScale& p) { p.scaleDownDuration = 0.0f; });
    StepSeconds(0.5f);
    instant->OnClose();
    EXPECT_FALSE(instant->GetGameObject().ActiveSelf()) << "no animation at all";
    EXPECT_FLOAT_EQ(ScaleX(*instant), 1.0f);
}

TEST_F(PopScaleTest, ClosingFollowsTheCustomCurveAndHidesItsGo) {
    engine::GameObject* group = InterfaceKit::MakeElement("Group", canvas->GetTransform(), Box::Fill());
    PopScale* pop = Show([group](PopScale& p) {
        p.go = group;
        p.customEaseDown = true;
        // Holds the full size until the very end, then drops.
        p.easeCustomDown =
            engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.9f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    });
    // The panel moves under the group only after it is shown. Passing false keeps its local scale,
    // so the running pop is not disturbed.
    pop->GetTransform().SetParent(&group->GetTransform(), false);
    StepSeconds(0.5f);
    pop->OnClose();
    // These waits depend on the default closing time: 0.2 s must come before its 90 percent mark,
    // and 0.35 s in total must be past its end.
    StepSeconds(0.2f);
    EXPECT_NEAR(ScaleX(*pop), 1.0f, 1e-3f);
    StepSeconds(0.15f);
    EXPECT_FALSE(group->ActiveSelf());
    // ActiveSelf reads the panel's own flag, which stays set although the hidden group above it
    // takes it off the screen.
    EXPECT_TRUE(pop->GetGameObject().ActiveSelf()) << "go is what closing hides";
}

namespace {
class UIFillAnimationTest : public kit_test::KitTestWorld {};
}  // namespace

TEST_F(UIFillAnimationTest, FollowsItsTargetOnGameTime) {
    InterfaceKit::FillBarStyle style;
    style.value = 0.0f;
    InterfaceKit::FillBarParts bar = InterfaceKit::MakeFillBar("Bar", canvas->GetTransform(), Box::Fill(), style);
    UIFillAnimation& fill = *bar.animation;
    fill.SetTargetValue(1.0f, false);
    StepSeconds(0.5f);
    EXPECT_GT(bar.fill->GetFillAmount(), 0.3f);
    EXPECT_LT(bar.fill->GetFillAmount(), 1.0f);
    engine::Time::SetTimeScale(0.0f);
    const float held = bar.fill->GetFillAmount();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(bar.fill->GetFillAmount(), held) << "a paused game holds the bar";
    engine::Time::SetTimeScale(1.0f);
    // The bar has now had 0.5 + 0.6 = 1.1 s of game time, and the half second spent paused does
    // not count.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(bar.fill->GetFillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(fill.currentValue, 1.0f);

    fill.SetTargetValue(0.4f, false);
    StepSeconds(0.3f);
    fill.SetTargetValue(0.2f, true);  // forced: at once, and the running animation stops
    EXPECT_FLOAT_EQ(bar.fill->GetFillAmount(), 0.2f);
    // If the earlier animation towards 0.4 had survived the forced value, a second would be enough
    // for it to move the bar off 0.2.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(bar.fill->GetFillAmount(), 0.2f);
}

TEST_F(UIFillAnimationTest, AHiddenBarSnapsWhenFarFromItsTarget) {
    struct Case {
        float from, to;
        bool snaps;
    };
    // Hiding stops the animation partway. A gap of 1.0 is then closed at once, while a gap of 0.08
    // is small enough to be left as it is.
    for (const Case& c : {Case{0.0f, 1.0f, true}, Case{0.5f, 0.58f, false}}) {
        InterfaceKit::FillBarStyle style;
        style.value = c.from;
        InterfaceKit::FillBarParts bar = InterfaceKit::MakeFillBar("Bar", canvas->GetTransform(), Box::Fill(), style);
        bar.animation->SetValue(c.from);
        bar.animation->SetTargetValue(c.to, false);
        // One frame gets the animation going, so the bar is hidden while it is still short of its
        // target.
        Step();
        bar.root->SetActive(false);
        EXPECT_EQ(bar.animation->currentValue == c.to, c.snaps) << c.from << " to " << c.to;
    }
}

TEST_F(UIFillAnimationTest, FindsTheFirstImageAmongItsChildren) {
    engine::Image* back = InterfaceKit::MakeImage("Back", canvas->GetTransform(), Box::Fill(), "round_bar");
    // The back is hidden until its children exist, so the component can find the fill image when
    // it wakes.
    back->GetGameObject().SetActive(false);
    // The holder has no image of its own, so the search has to go down more than one level.
    engine::GameObject* holder = InterfaceKit::MakeElement("Holder", back->GetTransform(), Box::Fill());
    engine::Image* fill = InterfaceKit::MakeImage("Fill", holder->GetTransform(), Box::Fill(), "round_bar");
    auto* anim = back->GetGameObject().AddComponent<UIFillAnimation>();
    back->GetGameObject().SetActive(true);
    anim->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(back->GetFillAmount(), 1.0f) << "its own image is the back, not the fill";
}

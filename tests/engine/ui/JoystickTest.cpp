/*
 * Checks how a joystick turns touches and the move axis into a direction. Make builds the stick
 * and runs one frame to start it; Touch and Steer then inject input and run another frame, so the
 * stick has seen the input before anything is read. A touch is measured from the ring's centre in
 * units of its radius, and the move axis is used when no finger holds the stick.
 */
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "support/TestWorld.h"
#include "support/UiBuilder.h"

using namespace engine;
using namespace testing_support;

namespace {

// A touch area over the lower half of the screen; the ring (radius 100) is centred at (270, 240).
class JoystickTest : public TestWorld {
protected:
    // The ring sits at (170, 140) and is 200 wide and high, which puts its centre at (270, 240).
    // Type, background and handle are set before the Step because Start runs there.
    Joystick* Make(JoystickType type) {
        Canvas* canvas = MakeCanvas("Canvas");
        GameObject* area = MakeImage("Stick", canvas->GetTransform(), 0, 0, 540, 480);
        GameObject* ring = MakeImage("Background", area->GetTransform(), 170, 140, 200, 200);
        GameObject* knob = GameObject::Create("Handle", &ring->GetTransform());
        knob->AddComponent<Image>();
        RequireRectTransform(*knob).SetSizeDelta({80, 80});
        auto* j = area->AddComponent<Joystick>();
        j->background = &RequireRectTransform(*ring);
        j->handle = &RequireRectTransform(*knob);
        j->joystickType = type;
        Step();  // Start
        return j;
    }
    // Each call uses pointer 0, so successive calls make up the gesture of one finger.
    void Touch(PointerPhase phase, float x, float y) {
        Input::Get().InjectPointer(0, phase, {x, y});
        Step();
    }
    // Steering from outside the screen (keys, pad, console) arrives through the move axis.
    void Steer(glm::vec2 value) {
        Input::Get().InjectMove(MoveSource::Automation, value);
        Step();
    }
    static glm::vec2 Ring(Joystick* j) { return glm::vec2(j->background->WorldCenter()); }
};

}  // namespace

TEST_F(JoystickTest, FixedStickReadsOffsetsInRingRadiiWithADeadZone) {
    Joystick* j = Make(JoystickType::Fixed);
    j->deadZone = 0.3f;
    // 50 right of the centre over a radius of 100 gives 0.5. The dead zone only cuts off small
    // values; it does not rescale the larger ones.
    Touch(PointerPhase::Down, 320, 240);
    EXPECT_FLOAT_EQ(j->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(j->Vertical(), 0.0f);
    EXPECT_EQ(j->handle->AnchoredPosition(), glm::vec2(50, 0));
    Touch(PointerPhase::Move, 270, 260);
    EXPECT_EQ(j->Direction(), glm::vec2(0, 0)) << "0.2 is inside the dead zone";
    // 300 above the centre is three radii, which is cut to 1.
    Touch(PointerPhase::Move, 270, 540);
    EXPECT_FLOAT_EQ(j->Vertical(), 1.0f) << "clamped to the ring";
    EXPECT_EQ(Ring(j), glm::vec2(270, 240)) << "a fixed ring stays";
    Touch(PointerPhase::Up, 270, 540);
    EXPECT_EQ(j->Direction(), glm::vec2(0, 0));
    EXPECT_EQ(j->handle->AnchoredPosition(), glm::vec2(0, 0));
}

TEST_F(JoystickTest, FloatingRingAppearsUnderTheFingerAndDynamicRingFollowsIt) {
    Joystick* floating = Make(JoystickType::Floating);
    GameObject& ring = floating->background->GetGameObject();
    EXPECT_FALSE(ring.ActiveSelf());
    // The ring is centred on the first contact, so the touch itself has no offset and the
    // direction starts at zero.
    Touch(PointerPhase::Down, 100, 100);
    EXPECT_TRUE(ring.ActiveSelf());
    EXPECT_EQ(Ring(floating), glm::vec2(100, 100));
    EXPECT_EQ(floating->Direction(), glm::vec2(0, 0));
    Touch(PointerPhase::Move, 400, 100);
    EXPECT_FLOAT_EQ(floating->Horizontal(), 1.0f);
    EXPECT_EQ(Ring(floating), glm::vec2(100, 100));
    Touch(PointerPhase::Up, 400, 100);
    EXPECT_FALSE(ring.ActiveSelf());

    floating->SetMode(JoystickType::Dynamic);
    floating->moveThreshold = 1.0f;
    Touch(PointerPhase::Down, 100, 100);
    // The finger is three radii from the ring's centre and the threshold is one, so the ring moves
    // by the other two: 100 + 200 = 300.
    Touch(PointerPhase::Move, 400, 100);
    EXPECT_FLOAT_EQ(floating->Horizontal(), 1.0f);
    EXPECT_EQ(Ring(floating), glm::vec2(300, 100)) << "pulled along to one radius behind the finger";
}

TEST_F(JoystickTest, SnappingAndAxisOptions) {
    Joystick* j = Make(JoystickType::Fixed);
    // Snapping turns each axis into -1, 0 or 1 by the angle of the input, not its length: (0,
    // -0.4) becomes a full (0, -1).
    j->snapX = j->snapY = true;
    struct Case {
        glm::vec2 in;
        glm::vec2 out;
    } cases[] = {
        {{0.3f, 0.9f}, {0, 1}},  // 18 degrees off up: straight up
        {{0.7f, 0.7f}, {1, 1}},  // diagonal
        {{0.9f, 0.3f}, {1, 0}},  // 72 degrees: right
        {{-0.5f, -0.6f}, {-1, -1}}, {{-0.9f, 0.2f}, {-1, 0}}, {{0.0f, -0.4f}, {0, -1}},
    };
    for (const Case& c : cases) {
        Steer(c.in);
        EXPECT_EQ(j->Direction(), c.out) << c.in.x << ", " << c.in.y;
    }
    j->snapX = j->snapY = false;
    j->axisOptions = AxisOptions::Horizontal;
    Steer({0.5f, 0.5f});
    EXPECT_EQ(j->Direction(), glm::vec2(0.5f, 0.0f));
    // No frame runs between this change and the read, so Direction has to follow the current
    // settings.
    j->snapX = true;
    EXPECT_EQ(j->Direction(), glm::vec2(1.0f, 0.0f)) << "one axis snaps by sign alone";
}

TEST_F(JoystickTest, SwitchingOffReleasesToZeroAndTheMoveAxisCountsWhenNotHeld) {
    Joystick* j = Make(JoystickType::Fixed);
    // This value stays on the move axis until it is steered back to zero, which is why it shows
    // again after the touch ends and after the stick is switched back on.
    Steer({3, 0});
    EXPECT_FLOAT_EQ(j->Horizontal(), 1.0f) << "clamped to length 1";
    Touch(PointerPhase::Down, 270, 190);
    EXPECT_EQ(j->Direction(), glm::vec2(0, -0.5f)) << "a held finger wins";
    Touch(PointerPhase::Up, 270, 190);
    EXPECT_FLOAT_EQ(j->Horizontal(), 1.0f) << "lifting the finger does not drop the keys";
    j->SetEnabled(false);
    EXPECT_EQ(j->Direction(), glm::vec2(0, 0)) << "a switched-off stick reads nothing";
    j->SetEnabled(true);
    EXPECT_FLOAT_EQ(j->Horizontal(), 1.0f) << "keys still held count once it is back on";
    // Clears the axis first; otherwise the old value would show through where zero is expected
    // below.
    Steer({0, 0});

    Touch(PointerPhase::Down, 370, 240);
    // Switching off ends the hold while the finger is still down. The move that follows must not
    // revive it; only a new Down does.
    j->SetEnabled(false);
    EXPECT_EQ(j->Direction(), glm::vec2(0, 0));
    Touch(PointerPhase::Move, 170, 240);
    j->SetEnabled(true);
    EXPECT_EQ(j->Direction(), glm::vec2(0, 0)) << "the old finger no longer drives it";
    EXPECT_EQ(j->handle->AnchoredPosition(), glm::vec2(0, 0));
    Touch(PointerPhase::Up, 170, 240);
    Touch(PointerPhase::Down, 170, 240);
    EXPECT_FLOAT_EQ(j->Horizontal(), -1.0f) << "a new touch works again";
}

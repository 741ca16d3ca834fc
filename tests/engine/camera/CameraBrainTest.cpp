/*
 * Checks how virtual cameras steer the main camera, and how the main camera maps between screen
 * and world. Tests change priorities, enabled states or follow targets, step frames, and read the
 * result from the main camera's transform and field of view. The brain picks the live camera
 * during a step, so a change shows only after the next one. The last tests use the main camera
 * directly, for projection round trips and for taps on a canvas that lies in the world.
 */
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "support/TestWorld.h"
#include "support/UiBuilder.h"

using namespace engine;
using namespace testing_support;

namespace {

class CameraBrainTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        main = GameObject::Create("Main Camera")->AddComponent<Camera>();
    }
    VirtualCamera* MakeVCam(const char* name, glm::vec3 position, int priority) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(position);
        auto* v = o->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }
    CameraBrain& Brain() { return E().GetSubsystem<CameraBrain>(); }
    glm::vec3 MainPosition() const { return main->GetTransform().Position(); }

    // Not owned here: it lives with its game object, and the tap test destroys that object, after
    // which this pointer must not be used.
    Camera* main = nullptr;
};

}  // namespace

TEST_F(CameraBrainTest, HighestPriorityDrivesTheMainCameraWithAnEasedBlend) {
    VirtualCamera* a = MakeVCam("A", {0, 0, 0}, 10);
    VirtualCamera* b = MakeVCam("B", {10, 0, 0}, 5);
    b->fieldOfView = 40.0f;
    Step();
    EXPECT_EQ(Brain().LiveCamera(), a);
    EXPECT_EQ(MainPosition(), glm::vec3(0, 0, 0)) << "the first live camera cuts in";
    EXPECT_FALSE(Brain().IsBlending());

    // Priority is a plain field; no call announces the change, the next step picks it up.
    b->priority = 20;
    Step();
    EXPECT_EQ(Brain().LiveCamera(), b);
    EXPECT_TRUE(Brain().IsBlending());
    EXPECT_EQ(MainPosition().x, 0.0f) << "the blend starts where the view was";

    E().GetClock().SetTimeScale(0.0f);  // blends run on real time
    // The blend takes about 0.5 s (0.25 + 0.1 + 0.15 over the steps here), so this is its middle,
    // x 5 of 10. The tolerance allows for the blend having begun a frame earlier.
    StepSeconds(0.25f);
    const float mid = MainPosition().x;
    EXPECT_NEAR(mid, 5.0f, 0.5f) << "half way through an in-out ease is half way";
    EXPECT_GT(main->fieldOfView, 40.0f);
    EXPECT_LT(main->fieldOfView, 60.0f);

    StepSeconds(0.1f);
    EXPECT_GT(MainPosition().x, mid);
    StepSeconds(0.15f);
    EXPECT_FALSE(Brain().IsBlending());
    // An exact match: a finished blend lands on the live camera's own values, not close to them.
    EXPECT_EQ(MainPosition(), glm::vec3(10, 0, 0));
    EXPECT_EQ(main->fieldOfView, 40.0f);
}

TEST_F(CameraBrainTest, EqualPriorityGoesToTheMostRecentlyEnabled) {
    VirtualCamera* a = MakeVCam("A", {0, 0, 0}, 10);
    VirtualCamera* b = MakeVCam("B", {10, 0, 0}, 10);
    Step();
    EXPECT_EQ(Brain().LiveCamera(), b);

    // Off and on again makes a the latest enabled; until then b was, having been made second.
    a->GetGameObject().SetActive(false);
    a->GetGameObject().SetActive(true);
    Step();
    EXPECT_EQ(Brain().LiveCamera(), a);

    a->SetEnabled(false);
    Step();
    EXPECT_EQ(Brain().LiveCamera(), b) << "a disabled camera leaves the running";

    Destroy(&b->GetGameObject());
    Destroy(&a->GetGameObject());
    // Two frames: destroyed objects go at the end of the first, after the cameras had their step,
    // so the second is the first the brain runs without them.
    Step(2);
    EXPECT_EQ(Brain().LiveCamera(), nullptr);
    const glm::vec3 held = MainPosition();
    Step();
    EXPECT_EQ(MainPosition(), held) << "with nothing live the main camera stays put";
}

TEST_F(CameraBrainTest, ASwitchDuringABlendStartsFromTheCurrentView) {
    VirtualCamera* a = MakeVCam("A", {0, 0, 0}, 10);
    VirtualCamera* b = MakeVCam("B", {10, 0, 0}, 5);
    Step();
    b->priority = 20;
    // Stops half way, so the view is near x 5 and belongs to neither camera; a blend that
    // restarted from b's position would jump to x 10.
    StepSeconds(0.25f);
    const glm::vec3 before = MainPosition();
    b->priority = 0;
    Step();
    EXPECT_EQ(Brain().LiveCamera(), a);
    EXPECT_NEAR(glm::distance(MainPosition(), before), 0.0f, 1e-4f) << "no jump when the blend turns round";
    // The new blend starts from a stored view instead of a camera, so it has no source camera to
    // name.
    EXPECT_EQ(Brain().BlendSource(), nullptr);
    // Slightly more than a full blend of 0.5 s, which runs anew from the turning point.
    StepSeconds(0.55f);
    EXPECT_EQ(MainPosition(), glm::vec3(0, 0, 0));
}

TEST_F(CameraBrainTest, FollowKeepsTheDistanceAlongTheViewAndDamps) {
    GameObject* player = GameObject::Create("Player");
    player->GetTransform().SetPosition({5, 0, 5});
    VirtualCamera* v = MakeVCam("Follow", {0, 0, 0}, 10);
    v->GetTransform().SetEulerAngles({90, 0, 0});  // looking straight down
    v->follow = &player->GetTransform();
    v->cameraDistance = 10.0f;
    Step();
    // The camera sits at the target minus its forward direction times the distance. Forward is (0,
    // -1, 0), so (5, 0, 5) becomes (5, 10, 5).
    EXPECT_NEAR(glm::distance(MainPosition(), glm::vec3(5, 10, 5)), 0.0f, 1e-4f);

    v->damping = 0.5f;
    // A jump of 10 units: after one frame more than 1 unit must be left, and about 0.5 s later at
    // most 0.15.
    player->GetTransform().SetPosition({15, 0, 5});
    Step();
    EXPECT_LT(MainPosition().x, 14.0f) << "damping closes the gap over time";
    StepSeconds(0.5f);
    EXPECT_NEAR(MainPosition().x, 15.0f, 0.15f);

    v->cameraDistance = 12.0f;
    // Without damping the new distance is reached in one frame, so the height can be checked at
    // once.
    v->damping = 0.0f;
    Step();
    EXPECT_NEAR(MainPosition().y, 12.0f, 1e-4f) << "zoom is the distance from the subject";
    const glm::vec3 last = MainPosition();
    Destroy(player);
    Step(2);
    EXPECT_EQ(MainPosition(), last) << "a destroyed target leaves the camera where it was";
}

TEST_F(CameraBrainTest, ScreenAndWorldPointsRoundTrip) {
    main->GetTransform().SetPosition({2, 10, -4});
    main->GetTransform().SetEulerAngles({60, 20, 0});
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        main->orthographic = ortho;
        // A point on the view axis must land in the middle of the screen, here (540, 960), with z
        // giving its distance along the view, in both projections.
        const glm::vec3 ahead = main->GetTransform().Position() + main->GetTransform().Forward() * 7.0f;
        const glm::vec3 centre = main->WorldToScreenPoint(ahead);
        EXPECT_NEAR(centre.x, 540.0f, 1e-2f);
        EXPECT_NEAR(centre.y, 960.0f, 1e-2f);
        EXPECT_NEAR(centre.z, 7.0f, 1e-4f);
        for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, 1, 6), glm::vec3(-5, 0, 12)}) {
            // The z from the first call carries the depth the second needs; x and y alone would
            // only give a ray.
            const glm::vec3 back = main->ScreenToWorldPoint(main->WorldToScreenPoint(p));
            EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
            // A ray through the point's screen position meets the point's height at the point.
            const Camera::Ray ray = main->ScreenPointToRay(glm::vec2(main->WorldToScreenPoint(p)));
            glm::vec3 hit;
            // Asserted, since hit has no value to compare unless the ray meets the plane.
            ASSERT_TRUE(ray.IntersectPlaneY(p.y, hit));
            EXPECT_NEAR(glm::distance(hit, p), 0.0f, 1e-3f);
        }
    }
}

// A popup over the map: the main camera looks down on it, and a finger on its button hits.
TEST_F(CameraBrainTest, WorldSpaceCanvasesTakeTapsThroughTheMainCamera) {
    main->GetTransform().SetPosition({0, 10, 0});
    main->GetTransform().SetEulerAngles({90, 0, 0});  // straight down, screen up along +z
    Canvas* popup = MakeCanvas("Popup");
    popup->renderMode = RenderMode::WorldSpace;
    popup->GetTransform().SetPosition({1, 0, 2});
    popup->GetTransform().SetEulerAngles({90, 0, 0});  // lying on the floor, facing up
    // Two by one world units, with its height running along z because the canvas lies flat.
    RequireRectTransform(popup->GetGameObject()).SetSizeDelta({2, 1});
    Clicks open;
    Button* button = MakeButton("Open", popup->GetTransform(), 0, 0, 2, 1, &open);
    Step();

    EventSystem& events = E().GetSubsystem<EventSystem>();
    glm::vec2 at;
    ASSERT_TRUE(events.ScreenPointOf(button->GetGameObject(), at));
    EXPECT_GT(at.x, Screen::Width() * 0.5f) << "right of the centre, as x 1 is";
    EXPECT_GT(at.y, Screen::Height() * 0.5f) << "above the centre, as z 2 is";
    EXPECT_EQ(events.Raycast(at), &button->GetGameObject());
    // Down and up go in before one step, so a whole tap inside a single frame must still give one
    // click.
    Input::Get().InjectPointer(0, PointerPhase::Down, at);
    Input::Get().InjectPointer(0, PointerPhase::Up, at);
    Step();
    EXPECT_EQ(open.count, 1);
    // Catches a y axis taken the wrong way round: the mirrored point looks at negative z, where no
    // canvas lies.
    EXPECT_EQ(events.Raycast({at.x, Screen::Height() - at.y}), nullptr) << "the mirrored point misses";

    Destroy(&main->GetGameObject());
    Step();
    EXPECT_EQ(events.Raycast(at), nullptr) << "no main camera, no world-space hits";
}

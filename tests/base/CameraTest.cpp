/*
 * Runs the real camera rig over a headless map and checks which virtual camera is live, how it
 * frames the player and how its distance changes while zooming. The rig's cameras sit in the
 * manager's vCamera list, and the one with priority 1 is what the brain shows. Time passes only
 * through Step and StepSeconds, so timed behaviour is checked just before and just after its
 * limit.
 */
#include "MapWorld.h"
#include "base/CameraManager.h"
#include "base/CameraManagerPrefab.h"
#include "base/CameraZoom.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/time/Time.h"

using map_test::MapWorld;

namespace {

class CameraTest : public MapWorld {
protected:
    // The player is added before the rig because the player camera looks for it when it starts;
    // the closing Step gives it that start.
    void SetUp() override {
        MapWorld::SetUp();
        StoreRecord();
        BuildMap(false);
        AddPlayer(PlayerStartPosition());
        rig = engine::Instantiate(CameraManagerPrefab::Make());
        manager = rig->GetComponent<CameraManager>();
        Step();
    }

    // Live is the brain's choice and Cam the manager's entry, with the VCam value as index;
    // comparing them shows that a switch took effect.
    engine::VirtualCamera* Live() { return E().GetSubsystem<engine::CameraBrain>().LiveCamera(); }
    engine::VirtualCamera* Cam(VCam v) { return manager->vCamera[static_cast<size_t>(v)].Get(); }

    engine::GameObject* rig = nullptr;
    CameraManager* manager = nullptr;
};

}  // namespace

TEST_F(CameraTest, ThePlayerCameraFramesTwelveMetresAcrossThePortraitScreen) {
    EXPECT_EQ(Live(), Cam(VCam::Player));
    EXPECT_EQ(Cam(VCam::Player)->follow.Get(), &player->GetTransform()) << "the scene's player, found when it starts";
    // Snap puts the camera at its resting place, so the framing is not measured while it is still
    // catching up.
    Cam(VCam::Player)->Snap();
    Step();
    const engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    const glm::vec3 at = player->GetTransform().Position();
    // Half the view width to either side of the player must land on viewport x 0 and 1, the edges
    // of the screen.
    const float half = CameraManagerPrefab::VIEW_WIDTH * 0.5f;
    EXPECT_NEAR(cam->WorldToViewportPoint(at).x, 0.5f, 1e-3f);
    EXPECT_NEAR(cam->WorldToViewportPoint(at).y, 0.5f, 1e-3f) << "the player in the middle";
    EXPECT_NEAR(cam->WorldToViewportPoint(at - glm::vec3(half, 0, 0)).x, 0.0f, 1e-3f);
    EXPECT_NEAR(cam->WorldToViewportPoint(at + glm::vec3(half, 0, 0)).x, 1.0f, 1e-3f);
    EXPECT_LT(cam->GetTransform().Position().z, at.z) << "behind the player, looking up the base";
    EXPECT_GT(cam->GetTransform().Position().y, at.y + 5.0f);
}

TEST_F(CameraTest, SwitchingLeavesExactlyOneCameraLive) {
    // The rig brings two cameras, so the added one gets index 2.
    engine::VirtualCamera* third = engine::GameObject::Create("third")->AddComponent<engine::VirtualCamera>();
    manager->vCamera.push_back(third);
    manager->SwitchToCamera(2);
    int live = 0;
    for (const auto& v : manager->vCamera) live += v->priority == 1 ? 1 : 0;
    EXPECT_EQ(live, 1);
    EXPECT_EQ(third->priority, 1);
    Step();
    EXPECT_EQ(Live(), third);
}

TEST_F(CameraTest, TheEndOfALevelShowsTheLastZombieKilledForTwoRealSeconds) {
    Zombie* z = map->zombieSpawner->SpawnZombieAt(0, {4, 0, -4}, nullptr);
    Step();
    // The kill comes before EndGameLevel, as the end camera follows the last zombie killed.
    z->health->SetDeath();
    Raise<EventID::EndGameLevel>();
    engine::Time::SetTimeScale(0.2f);  // the win's slow motion
    Step();
    EXPECT_EQ(Live(), Cam(VCam::EndGame));
    EXPECT_EQ(Cam(VCam::EndGame)->follow.Get(), &z->GetTransform());
    // 1.8 s and then 2.1 s lie on either side of the two-second limit. At a scale of 0.2, 2.1 real
    // seconds are only 0.42 s of game time, so a scaled timer would still be running.
    StepSeconds(1.8f);
    EXPECT_EQ(Live(), Cam(VCam::EndGame));
    StepSeconds(0.3f);
    EXPECT_EQ(Live(), Cam(VCam::Player));
    // The scale is set through a static call, so it is put back before the test ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CameraTest, ZoomOutTwiceEndsOneBonusOutAndZoomInTurnsItAround) {
    CameraZoom* zoom = Cam(VCam::Player)->GetGameObject().GetComponent<CameraZoom>();
    ASSERT_NE(zoom, nullptr);
    const float base = zoom->defaultDist;
    EXPECT_EQ(Cam(VCam::Player)->cameraDistance, base);
    zoom->ZoomOut();
    // The second ZoomOut arrives while the first is under way; the target is counted from
    // defaultDist, not from the current distance.
    Step(5);
    zoom->ZoomOut();
    StepSeconds(0.6f);
    EXPECT_NEAR(Cam(VCam::Player)->cameraDistance, base + CameraZoom::ZOOM_OUT_BONUS, 1e-3f) << "+2, not +4";
    zoom->ZoomIn();
    // Stops partway in, so that the next ZoomOut has to turn around in mid-move.
    StepSeconds(0.15f);
    const float turning = Cam(VCam::Player)->cameraDistance;
    EXPECT_LT(turning, base + CameraZoom::ZOOM_OUT_BONUS);
    zoom->ZoomOut();
    Step();
    EXPECT_GE(Cam(VCam::Player)->cameraDistance, turning - 1e-3f) << "from where it was, not from an end";
    // The camera was heading out, so the toggle takes it back in to the default distance.
    zoom->ZoomToggle();
    StepSeconds(0.6f);
    EXPECT_NEAR(Cam(VCam::Player)->cameraDistance, base, 1e-3f);
    EXPECT_EQ(zoom->zoomOutBonusDist, 0.0f);
}

/*
 * Builds the camera rig: a main camera and two virtual cameras that share pitch, lens and damping
 * but not distance. The distance is worked out from the wanted view width, then handed to the
 * player camera, its zoom and, shortened, the end camera. CameraManager receives both and decides
 * which is live.
 */
#include "base/CameraManagerPrefab.h"

#include <cmath>

#include "base/CameraManager.h"
#include "base/CameraZoom.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;

engine::VirtualCamera* MakeVirtual(const char* name, engine::Transform& parent, float distance) {
    engine::GameObject* o = engine::GameObject::Create(name, &parent);
    o->GetTransform().SetRotation(engine::Transform::Euler({CameraManagerPrefab::PITCH_DEGREES, 0.0f, 0.0f}));
    auto* v = o->AddComponent<engine::VirtualCamera>();
    v->cameraDistance = distance;
    v->fieldOfView = CameraManagerPrefab::FIELD_OF_VIEW;
    v->damping = CameraManagerPrefab::FOLLOW_DAMPING;
    // Both start at 0; CameraManager raises one when it starts.
    v->priority = 0;
    return v;
}

}  // namespace

float CameraManagerPrefab::FramingDistance() {
    // Half the view's width one metre ahead of the camera: tan(20 degrees) is about 0.364, times
    // 0.5625 gives 0.205. Half of 24 m over that puts the camera about 58.6 m away, and the end
    // camera at about 35.2 m.
    const float halfWidth = std::tan(FIELD_OF_VIEW * 0.5f * DEG_TO_RAD) * PORTRAIT_ASPECT;
    return VIEW_WIDTH * 0.5f / halfWidth;
}

engine::Prefab CameraManagerPrefab::Make(engine::Transform* follow) {
    // The builder can run after Make has returned, so it holds a Ref rather than the bare pointer.
    // A null target is left for CameraManager::Start to fill.
    const engine::Ref<engine::Transform> target(follow);
    return {"Cameras", [target](engine::GameObject& root) {
                auto* manager = root.AddComponent<CameraManager>();
                engine::GameObject* main = engine::GameObject::Create("Main Camera", &root.GetTransform());
                main->AddComponent<engine::Camera>()->fieldOfView = FIELD_OF_VIEW;
                const float distance = FramingDistance();
                engine::VirtualCamera* player = MakeVirtual("VCam Player", root.GetTransform(), distance);
                player->follow = target;
                auto* zoom = player->GetGameObject().AddComponent<CameraZoom>();
                zoom->vCam = player;
                zoom->defaultDist = distance;
                engine::VirtualCamera* end =
                    MakeVirtual("VCam EndGame", root.GetTransform(), distance * END_GAME_CLOSER);
                // The order is that of VCam: Player at 0, EndGame at 1.
                manager->vCamera = {player, end};
                manager->defaultCamera = static_cast<int32_t>(VCam::Player);
            }};
}

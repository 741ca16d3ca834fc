/*
 * Answers one read-only snapshot of the camera system: the main camera's pose and lens, the
 * virtual camera that is live, the blend in progress and the list of virtual cameras. All of it
 * comes from the camera brain at the moment of the call, and nothing is changed. Objects are named
 * by their path in the scene.
 */
#include "console/CameraCommands.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace holdout {
namespace {

// Vectors are answered as plain [x, y, z] arrays.
Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

// The handler holds the engine by reference and looks the brain up on each call, so the engine
// must outlive the use of the console.
void RegisterCameraCommands(Console& console, engine::Engine& e) {
    console.Register({"camera", {}, "main camera pose, live virtual camera, blend", [&e](const CommandArgs&, Json& r) {
                          auto& brain = e.GetSubsystem<engine::CameraBrain>();
                          if (engine::Camera* main = brain.MainCamera()) {
                              Json m;
                              m["object"] = main->GetGameObject().Path();
                              m["position"] = Vec(main->GetTransform().Position());
                              m["euler"] = Vec(main->GetTransform().EulerAngles());
                              m["fieldOfView"] = main->fieldOfView;
                              m["orthographic"] = main->orthographic;
                              r["main"] = std::move(m);
                          } else {
                              // The key is kept with a null value, so a reader can tell that there
                              // is no main camera without testing for a missing key.
                              r["main"] = nullptr;
                          }
                          const engine::VirtualCamera* live = brain.LiveCamera();
                          r["live"] = live ? Json(live->GetGameObject().Path()) : Json(nullptr);
                          r["blending"] = brain.IsBlending();
                          // blendFrom and blendWeight exist only during a blend; a reader should
                          // check blending first. The source itself may be null even then.
                          if (brain.IsBlending()) {
                              const engine::VirtualCamera* from = brain.BlendSource();
                              r["blendFrom"] = from ? Json(from->GetGameObject().Path()) : Json(nullptr);
                              r["blendWeight"] = brain.BlendWeight();
                          }
                          // Starts as an array so that a scene without virtual cameras answers [].
                          Json list = Json::array();
                          for (const engine::VirtualCamera* v : brain.VirtualCameras()) {
                              Json j;
                              j["object"] = v->GetGameObject().Path();
                              j["priority"] = v->priority;
                              j["distance"] = v->cameraDistance;
                              j["position"] = Vec(v->State().position);
                              list.push_back(std::move(j));
                          }
                          r["virtualCameras"] = std::move(list);
                          return true;
                      }});
}

}  // namespace holdout

/*
 * Copies the camera's viewing direction by looking at a point one forward step ahead of itself;
 * without a camera the rotation stays put.
 */
#include "combat/Billboard.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"

void Billboard::Start() {
    if (!useMainCameraOnInit) return;
    if (engine::Camera* main = engine::Camera::Main()) cam = &main->GetTransform();
}

void Billboard::LateUpdate() {
    const engine::Transform* c = cam.Get();
    if (!c) return;
    engine::Transform& t = GetTransform();
    t.LookAt(t.Position() + c->Forward());
}

/*
 * Tweens a virtual camera's distance between its default and a wider one; both directions go
 * through ZoomTo, and zoomOutBonusDist remembers which was asked for last.
 */
#include "base/CameraZoom.h"

#include "engine/camera/VirtualCamera.h"

void CameraZoom::ZoomOut() {
    zoomOutBonusDist = ZOOM_OUT_BONUS;
    ZoomTo(defaultDist + ZOOM_OUT_BONUS);
}

void CameraZoom::ZoomIn() {
    zoomOutBonusDist = 0.0f;
    ZoomTo(defaultDist);
}

void CameraZoom::ZoomToggle() {
    // Tests the last request, not the camera's present distance, so a toggle halfway through a
    // zoom reverses it.
    if (zoomOutBonusDist != 0.0f) ZoomIn();
    else ZoomOut();
}

void CameraZoom::ZoomTo(float distance) {
    // Two running tweens would both write the distance, so the old one ends first.
    zoomTween.Kill();
    engine::VirtualCamera* cam = vCam.Get();
    if (!cam) return;
    const engine::Ref<engine::VirtualCamera> ref(cam);
    zoomTween = engine::To(
                    [ref] {
                        const engine::VirtualCamera* c = ref.Get();
                        return c ? c->cameraDistance : 0.0f;
                    },
                    [ref](float d) {
                        if (engine::VirtualCamera* c = ref.Get()) c->cameraDistance = d;
                    },
                    distance, ZOOM_SECONDS)
                    .SetTarget(cam);
}

#pragma once
// Moves a virtual camera's distance from its subject in and out smoothly: out by
// ZOOM_OUT_BONUS over defaultDist, or back in, over ZOOM_SECONDS of game time from wherever
// the distance is (a new zoom turns a running one around).
// Bus: none. Clock: game time.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class VirtualCamera;
}

class CameraZoom : public engine::Component {
public:
    static constexpr float ZOOM_OUT_BONUS = 2.0f;
    static constexpr float ZOOM_SECONDS = 0.5f;

    engine::Ref<engine::VirtualCamera> vCam;  // its distance is the one zoomed
    float defaultDist = 4.0f;
    float zoomOutBonusDist = 0.0f;
    engine::Tween zoomTween;

    void ZoomIn();
    void ZoomOut();
    void ZoomToggle();

private:
    void ZoomTo(float distance);
};

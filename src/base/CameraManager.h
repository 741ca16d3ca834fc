#pragma once
// Chooses the live virtual camera by priority: the asked one at 1, every other at 0. At the
// end of a level the end camera follows the last zombie killed for FOCUS_SECONDS of real time
// (the game runs slowed meanwhile), then the player camera is live again.
// Bus: hears EndGameLevel (EndGameCamFocus). Clock: real time (the focus).
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "foundation/Singleton.h"

namespace engine {
class VirtualCamera;
}

enum class VCam : int32_t {
    Player = 0,
    EndGame = 1,
};

class CameraManager : public Singleton<CameraManager> {
public:
    static constexpr float FOCUS_SECONDS = 2.0f;

    std::vector<engine::Ref<engine::VirtualCamera>> vCamera;  // in VCam order
    int32_t defaultCamera = 0;                                // live when the manager starts

    void Start() override;

    void SwitchToCamera(VCam vCam);
    void SwitchToCamera(int32_t camID);
    void EndGameCamFocus();

private:
    engine::Tween focusBack;
};

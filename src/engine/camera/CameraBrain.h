#pragma once
// Puts the highest-priority enabled virtual camera live and drives the main camera with
// it, every frame in LateUpdate (after the objects it follows have moved). When the live
// camera changes, the view blends from the old to the new over a short eased blend; a
// change during a blend starts from wherever the view is. Blends and damping run on real
// time by default, so a slowed or paused game still gets its camera moves on schedule.
// Registration lists are reused; a frame allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/tween/Ease.h"

namespace engine {

class Camera;
class VirtualCamera;

struct CameraBlend {
    float duration = 0.5f;  // seconds; 0 cuts
    Ease ease = Ease::InOutSine;
};

class CameraBrain final : public Subsystem {
public:
    static constexpr uint32_t STEPS = StepBit(FrameStep::Cameras);

    // Hands the event system the main camera's projection for world-space canvases.
    CameraBrain();
    ~CameraBrain() override;
    CameraBrain(const CameraBrain&) = delete;
    CameraBrain& operator=(const CameraBrain&) = delete;

    void OnFrameStep(FrameStep step) override;
    // One brain step of `deltaTime` seconds (the LateUpdate phase calls this).
    void Tick(float deltaTime);

    CameraBlend defaultBlend;
    bool ignoreTimeScale = true;

    Camera* MainCamera() const;
    VirtualCamera* LiveCamera() const;
    bool IsBlending() const { return blending; }
    // 0 to 1 through the running blend (eased); 1 when not blending.
    float BlendWeight() const;
    VirtualCamera* BlendSource() const;
    const CameraState& Output() const { return output; }
    bool HasOutput() const { return hasOutput; }

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);
    const std::vector<VirtualCamera*>& VirtualCameras() const { return virtualCameras; }
    uint64_t NextActivation() { return ++activations; }

private:
    VirtualCamera* ChooseLive() const;

    std::vector<Camera*> cameras;
    std::vector<VirtualCamera*> virtualCameras;
    uint64_t activations = 0;

    Ref<VirtualCamera> live;
    Ref<VirtualCamera> from;
    CameraState fromState;
    CameraState output;
    bool hasOutput = false;
    bool blending = false;
    float blendElapsed = 0.0f;
    CameraBlend blend;
};

}  // namespace engine

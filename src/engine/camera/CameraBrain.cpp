/*
 * On each camera step the registered virtual cameras are updated, one is chosen live, and its
 * state, or a blend towards it, is written to the main camera. The last result is kept, so a new
 * blend can start from the view as it stands. Both lists hold raw pointers, so a camera must
 * unregister before it goes away. The brain also lends the event system two projection callbacks,
 * which it withdraws when destroyed.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace engine {

// World-space canvases (health bars, popups in the map) take pointer hits through the main
// camera. Interface pixels are the screen's, whatever size the camera renders at.
CameraBrain::CameraBrain() {
    Engine::Current().GetSubsystem<EventSystem>().SetCameraProjection(
        [this](const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) {
            const Camera* camera = MainCamera();
            if (!camera) return false;
            const Camera::Ray ray = camera->ViewportPointToRay(
                {screen.x / static_cast<float>(Screen::Width()), screen.y / static_cast<float>(Screen::Height())});
            origin = ray.origin;
            direction = ray.direction;
            return true;
        },
        [this](const glm::vec3& world, glm::vec2& screen) {
            const Camera* camera = MainCamera();
            if (!camera) return false;
            const glm::vec3 v = camera->WorldToViewportPoint(world);
            if (v.z <= 0.0f) return false;  // behind the camera
            screen = {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height())};
            return true;
        });
}

CameraBrain::~CameraBrain() {
    // The callbacks capture this, so they must not outlive the brain; nothing needs clearing if
    // the event system is already gone.
    if (auto* events = Engine::Current().FindSubsystem<EventSystem>()) events->SetCameraProjection(nullptr, nullptr);
}

void CameraBrain::OnFrameStep(FrameStep step) {
    if (step != FrameStep::Cameras) return;
    const Clock& clock = Engine::Current().GetClock();
    Tick(ignoreTimeScale ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

Camera* CameraBrain::MainCamera() const {
    for (Camera* c : cameras)
        if (c->isMain) return c;
    return nullptr;
}

VirtualCamera* CameraBrain::LiveCamera() const { return live.Get(); }

VirtualCamera* CameraBrain::BlendSource() const { return blending ? from.Get() : nullptr; }

float CameraBrain::BlendWeight() const {
    if (!blending) return 1.0f;
    // The duration is above zero whenever blending is true, since Tick() starts no other blend;
    // 0.125 s into 0.5 s is 0.25 before easing.
    return EaseValue(blend.ease, std::clamp(blendElapsed / blend.duration, 0.0f, 1.0f));
}

VirtualCamera* CameraBrain::ChooseLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras) {
        // On equal priority the higher activation order wins: priority 10 with order 3 beats
        // priority 10 with order 2.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->ActivationOrder() > best->ActivationOrder()))
            best = v;
    }
    return best;
}

void CameraBrain::Tick(float deltaTime) {
    // Cameras that are not live are updated too, before the choice, so a switch reads a state from
    // this same step.
    for (VirtualCamera* v : virtualCameras) v->UpdateState(deltaTime);

    VirtualCamera* next = ChooseLive();
    VirtualCamera* current = live.Get();
    if (next != current) {
        // The first view cuts, as there is no output to blend from yet, and so does a zero
        // duration.
        if (next && hasOutput && defaultBlend.duration > 0.0f) {
            // From a camera still running, or from the view as it is (mid-blend, or the old one is gone).
            from = blending ? nullptr : Ref<VirtualCamera>(current);
            // The blend starts from the last output, which stays frozen as the start state when
            // from is null.
            fromState = output;
            blend = defaultBlend;
            blendElapsed = 0.0f;
            blending = true;
        } else {
            blending = false;
            from = nullptr;
        }
        live = next;
    } else if (blending) {
        blendElapsed += deltaTime;
        if (blendElapsed >= blend.duration) {
            blending = false;
            from = nullptr;
        }
    }

    VirtualCamera* target = live.Get();
    if (!target) return;  // nothing live: the main camera keeps its pose
    if (blending) {
        // While the old camera runs, its moving state feeds the blend; once it is disabled or
        // gone, the last state read stays in use.
        if (VirtualCamera* source = from.Get(); source && source->IsActiveAndEnabled()) fromState = source->State();
        output = CameraState::Lerp(fromState, target->State(), BlendWeight());
    } else {
        output = target->State();
    }
    hasOutput = true;

    if (Camera* main = MainCamera()) {
        // These values are overwritten on every step with a live camera, so changes made elsewhere
        // do not last; clip planes and the orthographic flag are left alone.
        main->GetTransform().SetPositionAndRotation(output.position, output.rotation);
        main->fieldOfView = output.fieldOfView;
        main->orthographicSize = output.orthographicSize;
    }
}

void CameraBrain::Register(Camera& camera) {
    // A repeated registration keeps the camera's place, which matters because MainCamera() takes
    // the first match in list order.
    if (std::find(cameras.begin(), cameras.end(), &camera) == cameras.end()) cameras.push_back(&camera);
}

void CameraBrain::Unregister(Camera& camera) { std::erase(cameras, &camera); }

void CameraBrain::Register(VirtualCamera& camera) {
    if (std::find(virtualCameras.begin(), virtualCameras.end(), &camera) == virtualCameras.end())
        virtualCameras.push_back(&camera);
}

void CameraBrain::Unregister(VirtualCamera& camera) { std::erase(virtualCameras, &camera); }

}  // namespace engine

/*
 * Makes one virtual camera live by raising its priority over the rest, and lends the view to the
 * end camera when a level ends. Start hooks the end-of-level event and picks the first live
 * camera; EndGameCamFocus then aims the end camera, switches to it and schedules the return.
 * Cameras are addressed by index, so the order of vCamera has to match VCam.
 */
#include "base/CameraManager.h"

#include <algorithm>

#include "base/MapManager.h"
#include "base/ZombieSpawner.h"
#include "combat/Health.h"
#include "combat/PlayerTarget.h"
#include "combat/Zombie.h"
#include "data/Utilities.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "foundation/GameEvents.h"

void CameraManager::Start() {
    Observer::Instance().AddObserver(EventID::EndGameLevel,
                                     CallbackObserverVoid::Bind(this, &CameraManager::EndGameCamFocus));
    // The player camera follows the scene's player when its builder named none.
    if (engine::VirtualCamera* player = vCamera.empty() ? nullptr : vCamera[0].Get(); player && !player->follow)
        if (Health* h = PlayerTarget::GetHealth()) player->follow = &h->GetTransform();
    if (!vCamera.empty()) {
        // With two cameras, 5 becomes 1 and -1 becomes 0. The empty check above matters: clamp is
        // undefined when its upper bound, here -1, is below the lower.
        defaultCamera = std::clamp(defaultCamera, 0, static_cast<int32_t>(vCamera.size()) - 1);
        SwitchToCamera(defaultCamera);
    }
}

void CameraManager::SwitchToCamera(VCam vCam) { SwitchToCamera(static_cast<int32_t>(vCam)); }

void CameraManager::SwitchToCamera(int32_t camID) {
    // An index outside the list leaves every camera at 0.
    for (size_t i = 0; i < vCamera.size(); ++i)
        if (engine::VirtualCamera* cam = vCamera[i].Get()) cam->priority = static_cast<int32_t>(i) == camID ? 1 : 0;
}

void CameraManager::EndGameCamFocus() {
    const auto endIndex = static_cast<size_t>(VCam::EndGame);
    engine::VirtualCamera* end = endIndex < vCamera.size() ? vCamera[endIndex].Get() : nullptr;
    if (!end) return;
    const MapManager* map = Tamsk::Utilities::MapManager();
    const ZombieSpawner* spawner = map ? map->zombieSpawner.Get() : nullptr;
    const Zombie* last = spawner ? spawner->lastZombieKilled.Get() : nullptr;
    // A wave without a kill keeps the end camera on what the player camera shows.
    const engine::VirtualCamera* player = vCamera.empty() ? nullptr : vCamera[0].Get();
    if (last) end->follow = &last->GetTransform();
    else if (player) end->follow = player->follow;
    // Comes after the subject is chosen and before the switch, so it acts on the new subject.
    end->Snap();
    SwitchToCamera(VCam::EndGame);
    // A second call 1.5 s after the first would otherwise be cut off by the first one's return,
    // after only 0.5 s of focus.
    focusBack.Kill();
    const engine::Ref<CameraManager> self(this);
    focusBack = engine::DelayedCall(
        FOCUS_SECONDS,
        [self] {
            if (CameraManager* m = self.Get()) m->SwitchToCamera(VCam::Player);
        },
        true);
}

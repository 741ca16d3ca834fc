/*
 * Links this low layer to the running scene through function-local statics: a map state hook and
 * one slot per scene role. Scene objects register under their owner's engine id, and the accessors
 * check that id on each lookup before casting the stored pointer back. The tutorial and inventory
 * predicates read the saved level, preferences, hook and skip setting afresh on each call, so no
 * cached flag has to follow progress. The remaining helpers do vector and rotation math, share
 * waits and play a scale tween.
 */
#include "data/Utilities.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/TutorialSettings.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/store/Prefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "foundation/PrefKeys.h"

namespace Tamsk {
namespace {

constexpr float DEG_TO_RAD = 0.017453292f;
constexpr float FEEDBACK_SECONDS = 0.2f;

Utilities::MapStateHook& Hook() {
    static Utilities::MapStateHook hook;
    return hook;
}

struct SceneSlot {
    engine::ObjectId owner;
    void* object = nullptr;
};

SceneSlot& Slot(Utilities::SceneRole role) {
    static SceneSlot slots[static_cast<size_t>(Utilities::SceneRole::COUNT)];
    return slots[static_cast<size_t>(role)];
}

// Once the owner's id no longer resolves, the stored address is withheld and callers get null,
// even if nobody cleared the slot.
void* Resolve(Utilities::SceneRole role) {
    const SceneSlot& s = Slot(role);
    return engine::Object::Resolve(s.owner) ? s.object : nullptr;
}

// A missing settings asset counts as "not skipped".
bool SkipTutorial() {
    const TutorialSettings* settings = TutorialSettings::Instance();
    return settings && settings->skipTutorial;
}

}  // namespace

GameDatabase* Utilities::GameDB() { return GameDatabase::Instance(); }

GPBase* Utilities::Gameplay() { return static_cast<GPBase*>(Resolve(SceneRole::Gameplay)); }
PlayerController* Utilities::Player() { return static_cast<PlayerController*>(Resolve(SceneRole::Player)); }
::MapManager* Utilities::MapManager() { return static_cast<::MapManager*>(Resolve(SceneRole::MapManager)); }

int Utilities::MapId() {
    if (const MapStateHook& hook = Hook())
        if (std::optional<MapState> state = hook()) return state->id;
    return 0;
}

void Utilities::SetSceneObject(SceneRole role, const engine::Object& owner, void* object) {
    Slot(role) = SceneSlot{owner.GetInstanceId(), object};
}

void Utilities::ClearSceneObject(SceneRole role, const engine::Object& owner) {
    // The id check matters when a new object takes the role before the old one goes: the late
    // clear then leaves the newcomer registered.
    if (Slot(role).owner == owner.GetInstanceId()) Slot(role) = SceneSlot{};
}

bool Utilities::IsPassBasicTutorial() { return PlayerSave::CurrentGameLevel() + 1 > 4 || SkipTutorial(); }

bool Utilities::IsPassLevelTutAndRebuildTut() {
    return IsPassBasicTutorial() ||
           (PlayerSave::CurrentGameLevel() >= 2 && engine::Prefs::GetInt(PrefKeys::REBUILD_TUTORIAL, 0) == 1);
}

bool Utilities::IsInventoryBtnActive() {
    MapState map;
    if (const MapStateHook& hook = Hook())
        if (std::optional<MapState> state = hook()) map = *state;
    if (map.id != 0) return true;
    return map.thirdRoomActive || SkipTutorial();
}

void Utilities::SetMapStateHook(MapStateHook hook) { Hook() = std::move(hook); }

const engine::WaitForSeconds& Utilities::GetWfs(float seconds) {
    // Map nodes do not move on insertion, so a reference handed out earlier stays valid while
    // other durations are added.
    static std::map<float, engine::WaitForSeconds> waits;
    auto it = waits.find(seconds);
    if (it == waits.end()) it = waits.emplace(seconds, engine::WaitForSeconds{seconds}).first;
    return it->second;
}

void Utilities::LookAtDirection(engine::Transform& transform, glm::vec3 direction, float rotateSpeed,
                                bool isIgnoreYAxis) {
    if (isIgnoreYAxis) direction.y = 0.0f;
    // No direction to look along: keep the rotation.
    if (glm::dot(direction, direction) < 1e-12f) return;
    const glm::quat target = engine::Transform::LookRotation(glm::normalize(direction));
    glm::quat current = transform.Rotation();
    // At 0.02 s and speed 10 the factor is 0.2; at 0.5 s it would be 5, and the clamp lands on the
    // target instead of overshooting.
    const float t = std::clamp(engine::Time::DeltaTime() * rotateSpeed, 0.0f, 1.0f);
    glm::quat to = target;
    // A quaternion and its negative are the same rotation; flipping the sign makes the blend take
    // the shorter way round.
    if (glm::dot(current, to) < 0.0f) to = -to;
    transform.SetRotation(glm::normalize(current * (1.0f - t) + to * t));
}

glm::vec2 Utilities::Rotate(glm::vec2 v, float degrees) {
    const float r = degrees * DEG_TO_RAD;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void Utilities::UpgradeFeedback(engine::Transform& transform, std::function<void()> action) {
    engine::Transform* t = &transform;
    // The action runs at scale 0, between the two tweens, so a change of looks made there is not
    // seen.
    engine::DoScale(transform, 0.0f, FEEDBACK_SECONDS)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([t, action = std::move(action)] {
            if (action) action();
            engine::DoScale(*t, 1.0f, FEEDBACK_SECONDS).SetEase(engine::Ease::InOutSine);
        });
}

}  // namespace Tamsk

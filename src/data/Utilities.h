#pragma once
// Short ways to shared game objects and derived progress flags, for every component.
// The gameplay objects (the gameplay, the player, the map) live in layers above this one:
// each registers itself here when it wakes, and the accessors hand back a pointer to its
// type (complete where the caller includes that type's header), or null once it is gone.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine
class GameDatabase;
class GPBase;
class PlayerController;
class MapManager;

namespace Tamsk {

class Utilities {
public:
    static GameDatabase* GameDB();

    // The scene's gameplay object, player and map; null when none is registered or it is gone.
    static GPBase* Gameplay();
    static PlayerController* Player();
    static ::MapManager* MapManager();
    // The running map's environment index, 0 without a map.
    static int MapId();

    enum class SceneRole : uint8_t { Gameplay, Player, MapManager, COUNT };
    // Called by the object itself when it wakes: `object` is the pointer the accessor hands
    // back (exactly of the accessor's type), `owner` the engine object whose life it follows.
    static void SetSceneObject(SceneRole role, const engine::Object& owner, void* object);
    // Clears the role if `owner` holds it.
    static void ClearSceneObject(SceneRole role, const engine::Object& owner);

    // From the fifth level on (stored level + 1 > 4), or when the tutorial is skipped.
    static bool IsPassBasicTutorial();
    // IsPassBasicTutorial, or level >= 2 with the rebuild step done.
    static bool IsPassLevelTutAndRebuildTut();
    // Any environment but the first; in the first, once its third room is active or the tutorial is skipped.
    static bool IsInventoryBtnActive();

    // What IsInventoryBtnActive needs of the running map. The map sets the hook when it
    // wakes and clears it (an empty function) when it goes; without one the answer is
    // as in the first environment with the third room closed.
    struct MapState {
        int id = 0;
        bool thirdRoomActive = false;
    };
    using MapStateHook = std::function<std::optional<MapState>()>;
    static void SetMapStateHook(MapStateHook hook);

    // One shared wait per duration, made on first request, so repeating routines do not allocate.
    static const engine::WaitForSeconds& GetWfs(float seconds);

    // Turns part of the way towards looking along `direction` (height dropped when
    // isIgnoreYAxis): normalised lerp with factor frame time x rotateSpeed, at most 1.
    static void LookAtDirection(engine::Transform& transform, glm::vec3 direction, float rotateSpeed,
                                bool isIgnoreYAxis);

    // v turned counter-clockwise by `degrees`.
    static glm::vec2 Rotate(glm::vec2 v, float degrees);

    // A uniformly drawn element at an index in [from, size). An empty range logs an
    // error and gives a default value.
    template <typename T>
    static T Rand(const std::vector<T>& list, int from) {
        const int size = static_cast<int>(list.size());
        if (from < 0 || from >= size) {
            engine::Log::Error("Utilities::Rand: nothing to draw from index " + std::to_string(from) +
                               " of a list of " + std::to_string(size) + ".");
            return T{};
        }
        return list[static_cast<size_t>(engine::Engine::Current().GetRandom().Range(from, size))];
    }

    // Pop on upgrade: scale to 0 in 0.2 s (in-out sine), run `action` if any, scale back to 1 in 0.2 s.
    static void UpgradeFeedback(engine::Transform& transform, std::function<void()> action);
};

}  // namespace Tamsk

#pragma once
// The barrier of a doorway. The root stands in the doorway, its forward pointing out of the
// base. Under it: the planks (the Health's model: one look per barrier level, a navigation
// obstacle, a solid collider on "Obstacles" that blocks the player weapon's sight), and the
// Barrier itself a little outside, where the zombies strike from (the surface keeps them an
// agent's radius off the planks), with its Health, the trigger of the player's repair that
// reaches back into the base, the repair marker (canvasFix), its health bar over the planks,
// the hit flash of the planks, and the spawn box further out (a map with its own spawn boxes
// moves Barrier::spawnBox and sets Barrier::halfSize).
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}
class Barrier;

class BarrierPrefab {
public:
    struct Shape {
        float doorWidth = 2.0f;
        // From the planks out to the strike point: the baked agent radius plus a margin.
        float strikeDistance = 0.7f;
        // From the planks out to the centre of the spawn box.
        float spawnDistance = 4.0f;
        glm::vec3 halfSize{1.5f, 0.0f, 1.0f};
    };

    static constexpr float PLANK_HEIGHT = 1.5f;   // the obstacle's height
    static constexpr float PLANK_DEPTH = 0.3f;    // the obstacle's depth (the planks tilt)
    static constexpr float REPAIR_REACH = 1.5f;   // how far into the base the repair trigger reaches
    static constexpr float MARKER_HEIGHT = 2.7f;  // of the repair marker over the ground
    static constexpr float BAR_HEIGHT = 1.75f;    // of the health bar over the ground
    static constexpr engine::Color BAR_COLOR = engine::Color::Hex(0xF5B041);
    static constexpr float FLASH_SECONDS = 0.15f;
    static constexpr float FLASH_INTENSITY = 0.6f;

    // One plank look per entry of the barrier table's healthUpgradeStat (at least one).
    static engine::Prefab Make(const Shape& shape);
    static engine::Prefab Make() { return Make(Shape{}); }
    // The Barrier of a built instance.
    static Barrier* Find(const engine::GameObject& root);
};

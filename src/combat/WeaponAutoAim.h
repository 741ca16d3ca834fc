#pragma once
// Finds the nearest visible enemy within range for its weapon and turns the owner toward it.
// A scan runs once durationBetweenScans has passed (strictly) since the last one; between
// scans the target stays, even if it died or walked away. A candidate hidden behind an
// "Obstacles" collider is passed over, unless obstacles are ignored (guards, the drone).
// Scans use the fixed buffers below and allocate nothing.
// Bus: none. Clock: game time (scan interval, turning).
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "data/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}

class WeaponAutoAim : public engine::Component {
public:
    static constexpr int HIT_SLOTS = 10;
    static constexpr float TURN_SPEED = 10.0f;

    engine::Ref<engine::Transform> target;  // the current target, or none
    uint32_t targetMask = 0;                // "Enemies" once initialised
    uint32_t obstacleMask = 0;              // "Obstacles", or none when obstacles are ignored
    float scanRadius = 15.0f;               // replaced by the weapon's fireRange on Init
    float durationBetweenScans = 1.0f;
    bool drawDebugRadius = false;  // editor drawing only
    int32_t overlapMaximum = 10;
    glm::vec3 aimDirection{0.0f};
    glm::vec3 raycastDirection{0.0f};
    std::array<engine::Collider*, HIT_SLOTS> hits{};
    std::vector<engine::Ref<engine::Transform>> potentialTargets;
    engine::Ref<engine::Transform> ownerTF;  // turned toward the target
    float lastScanTimestamp = 0.0f;          // game seconds

    void Init(engine::Transform& ownerTransform, const WeaponLocalData& weaponLocalData, bool ignoreObstacle);
    void Update() override;
    // One scan now, whatever the interval.
    void Scan();
};

#pragma once
// The blow reaches every enemy within `radius` of the target: the first MAX_COLLIDERS colliders
// on layer "Enemies" that the query returns, until one without a Health (or below 0 hit
// points) ends the walk. The three-argument form hits the target alone, without protection.
#include <array>
#include <cstdint>

#include "combat/IDealDamage.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

class DealAreaDamage : public engine::Component, public IDealDamage {
public:
    static constexpr int MAX_COLLIDERS = 20;

    float radius = 2.0f;
    bool drawDebugBox = false;  // editor drawing only
    uint32_t enemies = 0;       // layer mask, "Enemies" once started
    std::array<engine::Collider*, MAX_COLLIDERS> hitColliders{};

    void Start() override;
    void DealDamage(Health& target, int32_t amount) override;
    void DealDamage(Health& target, int32_t amount, float invincibilityDuration) override;
};

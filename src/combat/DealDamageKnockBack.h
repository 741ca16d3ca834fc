#pragma once
// The blow reaches its target alone and pushes it away from the player by one bounded step:
// toward the point forceMagnitude beyond the target on the line from the player, by at most
// MAX_STEP_SPEED x the frame time. The three-argument form (a hit with protection) is not
// supported: it logs an error and does nothing, since nothing throws across components.
// Clock: game time (the push is a step of this frame).
#include "combat/IDealDamage.h"
#include "engine/core/Component.h"

class DealDamageKnockBack : public engine::Component, public IDealDamage {
public:
    static constexpr float MAX_STEP_SPEED = 5.0f;

    float forceMagnitude = 1.0f;

    void DealDamage(Health& target, int32_t amount) override;
    void DealDamage(Health& target, int32_t amount, float invincibilityDuration) override;
};

#pragma once
// The blow reaches its target alone, when the target is not below 0 hit points.
#include "combat/IDealDamage.h"
#include "engine/core/Component.h"

class DealDamageSingleTarget : public engine::Component, public IDealDamage {
public:
    void DealDamage(Health& target, int32_t amount) override;
    void DealDamage(Health& target, int32_t amount, float invincibilityDuration) override;
};

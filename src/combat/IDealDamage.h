#pragma once
// A damage dealer decides whom a blow reaches: one target, every enemy around it, or one
// target with a push. Implemented by components on the attacker or its projectile.
#include <cstdint>

class Health;

class IDealDamage {
public:
    virtual void DealDamage(Health& target, int32_t amount) = 0;
    virtual void DealDamage(Health& target, int32_t amount, float invincibilityDuration) = 0;

protected:
    ~IDealDamage() = default;
};

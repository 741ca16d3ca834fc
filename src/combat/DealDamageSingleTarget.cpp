/*
 * Hands the blow to the target's Health, with a protection window of 0 unless the caller gives
 * one.
 */
#include "combat/DealDamageSingleTarget.h"

#include "combat/Health.h"

void DealDamageSingleTarget::DealDamage(Health& target, int32_t amount) {
    if (target.currentHealth >= 0) target.SufferDamage(amount, 0.0f);
}

void DealDamageSingleTarget::DealDamage(Health& target, int32_t amount, float invincibilityDuration) {
    if (target.currentHealth >= 0) target.SufferDamage(amount, invincibilityDuration);
}

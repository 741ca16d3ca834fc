#pragma once
// Integer hit points of anything that can be hurt (the player, zombies, barriers). Damage
// arrives through SufferDamage only; damage, death and revival are announced on its own
// events, which the bars and flashes hear. It dies once: later hits are ignored until a
// revival, a rebuild (ResetHealthWithModel) or a switch-on clears the protection.
// Clock: the protection window after a hit and the delayed hiding after death run on real
// time, and are not cancelled by later calls.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class IHealthBar;

class Health : public engine::Component {
public:
    engine::Ref<engine::GameObject> model;  // hidden on death when disableModelOnDeath
    int32_t currentHealth = 0;
    int32_t maximumHealth = 1;
    float invincibilityDur = 0.0f;  // the window attackers grant this target after each hit
    bool invulnerable = false;
    bool resetHealthOnEnable = false;
    float delayBeforeDestruction = 0.0f;  // real seconds between death and hiding
    bool revivable = false;               // death hides nothing
    bool disableModelOnDeath = false;     // hiding hides only `model`
    engine::Event<> onSwitchOn;           // whenever the object is switched on
    engine::Event<> onEnableModel;        // raised by ResetHealthWithModel
    engine::Event<Health&, int32_t> onSufferDamage;
    engine::Event<Health&> onDeath;
    engine::Event<Health&> onRevive;
    engine::Ref<engine::Component> hpBar;  // the IHealthBar found on the object or its children

    void Awake() override;
    void OnEnable() override;

    // The one way damage is applied. A negative amount heals past the maximum.
    void SufferDamage(int32_t amount, float invincibilityDuration);
    void Die();
    void SetDeath();
    void Revive(float invincibilityDuration);
    void SetHealth(int32_t newValue) { currentHealth = newValue; }
    void SetMaxHealth(int32_t newMaxValue) { maximumHealth = newMaxValue; }
    // An upgrade changes the maximum and refills the holder.
    void SetUpgradeHealth(int32_t newMaxValue);
    void RestoreHealth(int32_t target);
    // Full health, model shown, damage enabled, bar refreshed; raises onEnableModel (a rebuild).
    void ResetHealthWithModel();

    bool IsFullHealth() const { return currentHealth == maximumHealth; }
    bool CanTakeDamageThisFrame() const { return !invulnerable && IsEnabled() && currentHealth > 0; }
    void DamageDisabled() { invulnerable = true; }
    void DamageEnabled() { invulnerable = false; }
    // Clears the protection after `delay` real seconds.
    void DamageEnabled(float delay);

    IHealthBar* HpBar() const;

private:
    void ShowOnBar();
    void Hide();
};

/*
 * A hit is subtracted, shown on the bar and announced; if nothing is left, health is set to zero
 * and Die follows. Die raises onDeath, turns on the protection and, unless the holder is
 * revivable, hides the object or its model. Delayed steps hold a Ref and check it when they fire,
 * since the component may be gone by then.
 */
#include "combat/Health.h"

#include "combat/IHealthBar.h"
#include "engine/tween/Tween.h"

void Health::Awake() {
    invulnerable = false;
    currentHealth = maximumHealth;
    // The bar may be switched off while hidden: look among inactive children too.
    std::vector<engine::Component*> found;
    GetGameObject().GetComponentsInChildren<engine::Component>(found, true);
    for (engine::Component* c : found) {
        if (auto* bar = dynamic_cast<IHealthBar*>(c)) {
            // Kept as a plain component reference; HpBar casts it back to the interface on each
            // use.
            hpBar = c;
            bar->Init();
            break;
        }
    }
}

void Health::OnEnable() {
    if (resetHealthOnEnable) currentHealth = maximumHealth;
    invulnerable = false;
    onSwitchOn.Invoke();
}

IHealthBar* Health::HpBar() const { return hpBar ? dynamic_cast<IHealthBar*>(hpBar.Get()) : nullptr; }

void Health::ShowOnBar() {
    if (IHealthBar* bar = HpBar()) bar->ShowHP(static_cast<float>(currentHealth), static_cast<float>(maximumHealth));
}

void Health::SufferDamage(int32_t amount, float invincibilityDuration) {
    if (invulnerable || !IsActiveAndEnabled()) return;
    if (currentHealth <= 0) return;
    currentHealth -= amount;
    ShowOnBar();
    // Listeners run before health is raised to zero: 10 points hit for 25 read -15 here, and
    // amount is the full 25.
    onSufferDamage.Invoke(*this, amount);
    if (invincibilityDuration > 0.0f) {
        if (currentHealth <= 0) {
            currentHealth = 0;
            Die();
            return;
        }
        invulnerable = true;
        DamageEnabled(invincibilityDuration);
    }
    if (currentHealth <= 0) {
        currentHealth = 0;
        Die();
    }
}

void Health::Die() {
    onDeath.Invoke(*this);
    invulnerable = true;
    // Read after the listeners: the player's own death handler sets it.
    if (revivable) return;
    if (delayBeforeDestruction > 0.0f) {
        engine::Ref<Health> self(this);
        engine::DelayedCall(delayBeforeDestruction, [self] {
            if (Health* h = self.Get()) h->Hide();
        });
    } else {
        Hide();
    }
}

void Health::Hide() {
    if (disableModelOnDeath) {
        if (engine::GameObject* m = model.Get()) m->SetActive(false);
    } else {
        GetGameObject().SetActive(false);
    }
}

// Skips the protection check and raises no onSufferDamage, only onDeath.
void Health::SetDeath() {
    currentHealth = 0;
    Die();
}

void Health::Revive(float invincibilityDuration) {
    // Death left invulnerable set, and it stays set until this timer fires, which is what shields
    // the revived holder.
    DamageEnabled(invincibilityDuration);
    currentHealth = maximumHealth;
    if (IHealthBar* bar = HpBar()) bar->ShowHP(static_cast<float>(maximumHealth), static_cast<float>(maximumHealth));
    onRevive.Invoke(*this);
}

void Health::SetUpgradeHealth(int32_t newMaxValue) {
    maximumHealth = newMaxValue;
    currentHealth = newMaxValue;
}

// Takes the value as given, with no limit to the maximum and no change to the protection.
void Health::RestoreHealth(int32_t target) {
    currentHealth = target;
    ShowOnBar();
}

void Health::ResetHealthWithModel() {
    currentHealth = maximumHealth;
    if (engine::GameObject* m = model.Get()) m->SetActive(true);
    invulnerable = false;
    ShowOnBar();
    onEnableModel.Invoke();
}

void Health::DamageEnabled(float delay) {
    engine::Ref<Health> self(this);
    engine::DelayedCall(delay, [self] {
        if (Health* h = self.Get()) h->invulnerable = false;
    });
}

#pragma once
// A rocket pod: each shot (base rate) starts a burst of bulletPerShoot rockets BURST_GAP game
// seconds apart, the first at once, each aimed at the target as it is then, spread up to
// `offset` along the target's right. A burst ends early when the weapon loses its target, and
// switching the weapon off cancels it; a shot during a burst adds its rockets to it.
// Bus: none. Clock: game time.
#include <cstdint>

#include "combat/Weapon.h"

class QuadRocket : public Weapon {
public:
    static constexpr float BURST_GAP = 0.05f;
    static constexpr float AIM_LIFT = 0.05f;

    int32_t bulletPerShoot = 4;
    float offset = 0.0f;

    void Update() override;
    void Shoot() override;
    void OnDisable() override;

    int BurstLeft() const { return burstLeft; }

private:
    void LaunchRocket(engine::Transform& target);
    int burstLeft = 0;
    float nextRocketAt = 0.0f;
};

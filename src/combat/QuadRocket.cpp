/*
 * Spreads each shot over time: Shoot only adds rockets to burstLeft, and Update launches them as
 * they fall due. Both need a target.
 */
#include "combat/QuadRocket.h"

#include "combat/Projectile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

void QuadRocket::Update() {
    Weapon::Update();
    if (burstLeft <= 0) return;
    engine::Transform* target = WeaponTarget();
    if (!target) {
        burstLeft = 0;
        return;
    }
    // A slow frame may owe more than one rocket.
    while (burstLeft > 0 && engine::Time::GameTime() >= nextRocketAt) {
        LaunchRocket(*target);
        // Counted from the planned time, not from now, so delays do not stretch the burst: with a
        // rocket due at 10.00, a frame at 10.12 launches those of 10.00, 10.05 and 10.10.
        nextRocketAt += BURST_GAP;
    }
}

void QuadRocket::Shoot() {
    const float now = engine::Time::GameTime();
    if (!(now > LastFired + 1.0f / (globalFireRate * localFireRate))) return;
    engine::Transform* target = WeaponTarget();
    if (!target) return;
    LastFired = now;
    // A running burst keeps its rhythm; only a new one starts now.
    if (burstLeft <= 0) nextRocketAt = now;
    burstLeft += bulletPerShoot;
    onFireEvent.Invoke(*this);
}

void QuadRocket::OnDisable() { burstLeft = 0; }

void QuadRocket::LaunchRocket(engine::Transform& target) {
    // Counted before the pool is asked, so an empty pool does not prolong the burst.
    --burstLeft;
    Projectile* p = FreeProjectile();
    if (!p) return;  // this rocket of the burst is lost
    projectile = p;
    p->GetGameObject().SetActive(true);
    const float side = engine::Engine::Current().GetRandom().Range(-offset, offset);
    p->destination = target.Position() + target.Right() * side + glm::vec3(0.0f, AIM_LIFT, 0.0f);
    onFireProjectile.Invoke(*this);
}

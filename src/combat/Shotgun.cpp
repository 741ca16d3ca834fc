/*
 * Spreads one shot over several pool projectiles. GetWeaponStat must run before Shoot, since it
 * turns the base class's fire rate into the pellet count and sets the fan's first position; until
 * then bulletPerShoot is 0 and a shot launches nothing.
 */
#include "combat/Shotgun.h"

#include "combat/Projectile.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

float Shotgun::GetShiftedAngle(int wayIndex, float base, float between) {
    const int step = wayIndex % 2 == 1 ? (wayIndex + 1) / 2 : -(wayIndex / 2);
    return base + static_cast<float>(step) * between;
}

void Shotgun::GetWeaponStat() {
    Weapon::GetWeaponStat();
    bulletPerShoot = static_cast<int32_t>(localFireRate);
    // An even count starts half a step low to stay symmetric: centre 0, spacing 10 and 4 pellets
    // give -5, 5, -15, 15.
    baseAngle = bulletPerShoot % 2 == 0 ? centerAngle - betweenAngle * 0.5f : centerAngle;
}

void Shotgun::Shoot() {
    const float now = engine::Time::GameTime();
    if (!(now > LastFired + 1.0f / (globalFireRate * SHOTS_PER_SECOND))) return;
    engine::Transform* target = WeaponTarget();
    if (!target) return;
    LastFired = now;
    trans = &GetTransform();
    const glm::vec3 right = trans->Right();
    const glm::vec3 forward = trans->Forward();
    const glm::vec3 aim = target->Position() + glm::vec3(0.0f, offset.y, 0.0f) + forward * offset.x;
    for (int i = 0; i < bulletPerShoot; ++i) {
        Projectile* p = FreeProjectile();
        if (!p) break;  // the rest of the pool is in flight
        projectile = p;
        // Switched on at once, so the next FreeProjectile passes it over.
        p->GetGameObject().SetActive(true);
        p->destination = aim + right * GetShiftedAngle(i, baseAngle, betweenAngle);
        onFireProjectile.Invoke(*this);
    }
    onFireEvent.Invoke(*this);
}

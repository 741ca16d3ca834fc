/*
 * Damages the enemy held by its Laser at a fixed interval.
 */
#include "combat/LaserGun.h"

#include "combat/Health.h"
#include "combat/Laser.h"
#include "engine/time/Time.h"

void LaserGun::Update() {
    const Laser* beam = laserLine.Get();
    Health* zombie = beam ? beam->zombie.Get() : nullptr;
    if (!zombie) return;
    const float now = engine::Time::GameTime();
    // Rates 0.2 and 2 give a 0.1 second wait.
    if (!(now > LastFired + localFireRate / globalFireRate)) return;
    LastFired = now;
    zombie->SufferDamage(HitDamage(), 0.0f);
}

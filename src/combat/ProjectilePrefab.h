#pragma once
// The projectiles of the player's guns, pooled by their Weapon: a trigger volume on a kinematic
// body on layer "Projectiles", a path, a damage dealer, a glowing body, a trail and an impact
// burst. The rifle's is a straight tracer, the uzi's a smaller one; the rocket is lobbed and
// hurts every enemy around what it hits, the quad rocket's smaller rockets fly lower with a
// smaller blast; the shotgun's pellets are short and orange; the desert eagle's slug flies on
// through what it hits. The flamethrower and the laser gun have none (ForWeapon is empty).
#include "data/GameEnums.h"
#include "engine/core/Prefab.h"

class ProjectilePrefab {
public:
    static constexpr float ROCKET_BLAST_RADIUS = 1.5f;
    static constexpr float MINI_ROCKET_BLAST_RADIUS = 1.0f;
    static constexpr float ROCKET_LOB = 1.5f;       // peak above the higher end
    static constexpr float MINI_ROCKET_LOB = 0.8f;

    static engine::Prefab ForWeapon(WeaponID id);
    static engine::Prefab Tracer();
    static engine::Prefab SmallTracer();
    static engine::Prefab Rocket();
    static engine::Prefab Base();
    static engine::Prefab MiniRocket();
    static engine::Prefab Pellet();
    static engine::Prefab Slug();
};

#pragma once
// The projectiles of the player's guns, pooled by their Weapon: a trigger volume on a kinematic
// body on layer "Projectiles", a straight path, a damage dealer, a glowing body, a trail and an
// impact burst. The rifle's is a small fast tracer, the uzi's a smaller one, the rocket's a
// larger slug that hurts every enemy around what it hits; the other guns fire the base shot
// until their own kinds are built.
#include "data/GameEnums.h"
#include "engine/core/Prefab.h"

class ProjectilePrefab {
public:
    static constexpr float ROCKET_BLAST_RADIUS = 1.5f;

    static engine::Prefab ForWeapon(WeaponID id);
    static engine::Prefab Tracer();
    static engine::Prefab SmallTracer();
    static engine::Prefab Rocket();
    static engine::Prefab Base();
};

#pragma once
// A zombie that blows up when it dies: its area dealer hurts every living zombie around it
// (an exploder caught in the blast explodes in turn), a player within reach is hurt once, and
// the explosion effect plays.
// Bus: as Zombie. Clock: game time.
#include <cstdint>

#include "combat/Zombie.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleEffect;
}

class ExplosiveZombie : public Zombie {
public:
    // The player is caught by the blast this close.
    static constexpr float PLAYER_BLAST_RANGE = 1.0f;

    engine::Ref<engine::ParticleEffect> explosiveParticle;
    int32_t areaDamage = 0;

    void InitData() override;
    void ChangeStateDie(Health& h) override;

private:
    void Explosive(Health& h);
};

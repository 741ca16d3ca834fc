#pragma once
// The player's heal and bonus effects: entry 0 the big heal (revival, full restore), entry 1
// the small heal, entry 2 the speed bonus.
// Bus: hears Revive and RestoreFullHealth (PlayHealBigParticle).
// Clock: the effects' own.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleEffect;
}

class PlayerParticle : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleEffect>> playerVFX;

    void PlayHealBigParticle() { PlayEntry(0); }
    void PlayHealSmallParticle() { PlayEntry(1); }
    void PlayBonusSpeedParticle() { PlayEntry(2); }

    void Start() override;

private:
    void PlayEntry(size_t i);
};

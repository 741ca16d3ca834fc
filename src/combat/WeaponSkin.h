#pragma once
// The equipped gun's look: the normal material, or the golden one with its sparkle switched on
// (the sparkle is never switched off here). Materials are entries 0 and 2 of the weapon
// material list of the design data.
// Bus: none. Clock: none.
#include "data/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Renderer;
class ParticleEffect;
}  // namespace engine
class Weapon;

class WeaponSkin : public engine::Component {
public:
    static constexpr size_t NORMAL_MAT = 0;
    static constexpr size_t GOLDEN_MAT = 2;

    engine::Ref<engine::Renderer> weaponMeshRend;
    engine::Ref<engine::ParticleEffect> goldenStarParticle;
    WeaponState curWeaponState = WeaponState::Undiscovered;

    void GetCurrentMat(const Weapon& weapon);
};

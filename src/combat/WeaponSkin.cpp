/*
 * Looks up the weapon's saved state, keeps it in curWeaponState and gives the gun mesh the
 * matching material; a missing material or renderer leaves the look alone but does not stop the
 * golden sparkle.
 */
#include "combat/WeaponSkin.h"

#include <string>

#include "combat/Weapon.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

void WeaponSkin::GetCurrentMat(const Weapon& weapon) {
    curWeaponState = PlayerSave::GetWeaponState(weapon.weaponLocalData);
    const bool golden = curWeaponState == WeaponState::Golden;
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    const size_t slot = golden ? GOLDEN_MAT : NORMAL_MAT;
    // The list must reach past `slot`: with two entries a normal gun finds entry 0, while a golden
    // one needs entry 2 and logs the error.
    if (!db || db->weaponUpgradeData.weaponMat.size() <= slot) {
        engine::Log::Error("WeaponSkin " + GetGameObject().Path() + ": the design data has no weapon material " +
                           std::to_string(slot) + " (weaponUpgradeData.weaponMat); the gun keeps its look.");
    } else if (engine::Renderer* r = weaponMeshRend.Get()) {
        r->SetMaterial(db->weaponUpgradeData.weaponMat[slot]);
    }
    if (golden)
        if (engine::ParticleEffect* sparkle = goldenStarParticle.Get()) sparkle->GetGameObject().SetActive(true);
}

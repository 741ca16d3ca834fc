#pragma once
// The weapon component of each WeaponID with the parts its kind needs beyond a gun's body: the
// shot layouts of the shotgun, desert eagle and quad rocket, the flamethrower's volume in front
// of the muzzle with its flame and looped sound, the laser gun's beam with its end volume, glow
// and looped sound. Rifle, uzi and rocket are base weapons: only their projectile differs.
#include "combat/AudioType.h"
#include "data/GameEnums.h"
#include "data/ItemData.h"

namespace engine {
class GameObject;
}
class Health;
class Weapon;

class WeaponPrefab {
public:
    static constexpr float SHOTGUN_SPREAD = 0.6f;  // between pellets, world units
    static constexpr float SHOTGUN_REACH = 1.0f;   // pellets fly this far past the target
    static constexpr float EAGLE_REACH = 2.0f;     // the slug flies on this far past the target
    static constexpr int QUAD_ROCKETS = 4;
    static constexpr float QUAD_SPREAD = 0.8f;       // along the target's right, either way
    static constexpr float FLAME_WIDTH = 1.6f;       // of the flame volume
    static constexpr float BEAM_END_RADIUS = 0.45f;  // of the beam's end volume

    // The weapon of `record`'s type on the gun object, which already holds its WeaponAutoAim.
    // `owner` is the player's Health (the flame and the beam go out on its death), `muzzleAt`
    // the muzzle's distance ahead of the gun.
    static Weapon* AddWeapon(engine::GameObject& gun, const WeaponLocalData& record, Health* owner, float muzzleAt);
    // The muzzle `length` ahead of `gun`, where the shots leave, and the report `clip` on every shot.
    static void AddMuzzleAndReport(engine::GameObject& gun, Weapon& weapon, float length, const char* clip);
    // Each shot of `weapon` plays `type` through the AudioManager (an SFXShortcut on the gun).
    static void AddShotSound(engine::GameObject& gun, Weapon& weapon, AudioType type);
    // The sound type of a gun's report; None for the guns without one (their own source or a loop).
    static AudioType ShotSoundOf(WeaponID id);
};

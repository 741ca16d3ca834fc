#pragma once
// The whole player object: on layer "Player" with an upright capsule on a kinematic body and
// a navigation agent that keeps it on the walkable surface; PlayerSkin, PlayerWeapon and
// PlayerController in that order (the skin is equipped first, the others read its bonuses),
// then PlayerAnim, Health and PlayerParticle; one model per SkinID (a light-headed humanoid in
// the skin's colours, told apart from the green zombies at a glance) posed by PlayerLimbs; one
// gun per WeaponID, each with its auto-aim, look, muzzle and the projectile of its type; the
// health bar over the head, the heal and bonus effects, the hit flash, blink and sound.
// The design data must be loaded when it is built: the guns take their weapon records.
#include <glm/glm.hpp>

#include "data/GameEnums.h"
#include "engine/core/Color.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}

class PlayerPrefab {
public:
    static constexpr float CAPSULE_RADIUS = 0.35f;
    static constexpr float CAPSULE_HEIGHT = 1.8f;
    static constexpr float SCAN_INTERVAL = 0.5f;       // seconds between target scans of the guns
    static constexpr float PROTECTION = 1.0f;          // seconds a zombie's blow protects the player
    static constexpr float BAR_HEIGHT = 2.25f;         // the health bar over the head
    static constexpr glm::vec2 BAR_SIZE{1.1f, 0.14f};  // world units

    struct SkinColors {
        engine::Color shirt;
        engine::Color pants;
        engine::Color arms;
    };
    // The clothes of each skin, by SkinID (the design data names no colours).
    static SkinColors ColorsOf(int skinId);

    static engine::Prefab Make();
    // The body of weapon `id` as the player holds it (barrel, grip, colour band) under `gun`,
    // the muzzle end along +z; answers the barrel, which carries the gun's skin.
    static engine::MeshRenderer* AddGunBody(engine::Transform& gun, WeaponID id);
    static void Build(engine::GameObject& root);
};

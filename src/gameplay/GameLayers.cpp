/*
 * Names the game's physics layers and limits what projectiles can collide with.
 */
#include "gameplay/GameLayers.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

bool GameLayers::Register() {
    // The chain stops at the first refused name, leaving the later layers unnamed by this call.
    return engine::LayerMask::SetLayerName(PLAYER, "Player") && engine::LayerMask::SetLayerName(ENEMIES, "Enemies") &&
           engine::LayerMask::SetLayerName(OBSTACLES, "Obstacles") &&
           engine::LayerMask::SetLayerName(PROJECTILES, "Projectiles");
}

void GameLayers::ApplyCollisionMatrix() {
    for (int layer = 0; layer < engine::LayerMask::COUNT; ++layer) {
        // The projectile layer is ignored as well, so shots pass through each other.
        const bool ignore = layer != ENEMIES;
        if (engine::Physics::GetIgnoreLayerCollision(PROJECTILES, layer) != ignore)
            engine::Physics::IgnoreLayerCollision(PROJECTILES, layer, ignore);
    }
}

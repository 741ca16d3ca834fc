#include "gameplay/GameLayers.h"

#include "engine/core/LayerMask.h"

bool GameLayers::Register() {
    return engine::LayerMask::SetLayerName(PLAYER, "Player") && engine::LayerMask::SetLayerName(ENEMIES, "Enemies") &&
           engine::LayerMask::SetLayerName(OBSTACLES, "Obstacles");
}

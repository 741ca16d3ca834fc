#pragma once
// The physics layers the game names at start-up, by name: "Player" (the player; zones and
// pads react only to it), "Enemies" (living zombies), "Obstacles" (blocks the player weapon's
// line of sight), "Projectiles" (shots in flight), beside the engine's "Default" (a dead
// zombie is moved there).
namespace GameLayers {

inline constexpr int PLAYER = 8;
inline constexpr int ENEMIES = 9;
inline constexpr int OBSTACLES = 10;
inline constexpr int PROJECTILES = 11;
inline constexpr int DEFAULT = 0;

// Names the layers once per process; later calls change nothing. False when a layer index is
// taken by another name.
bool Register();

// Shots meet only enemies: not the shooter they start inside, nor the barriers, walls and
// pickups they fly past. Sets the running engine's collision matrix (each engine has its own);
// calling it again changes nothing.
void ApplyCollisionMatrix();

}  // namespace GameLayers

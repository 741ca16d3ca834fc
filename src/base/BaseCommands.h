#pragma once
// Console commands of the map: "map" (environment, rebuilds, and the four lists below),
// "map rooms" (id, open), "map blockers" (id, price, goldReceived, nextRoom, active),
// "map barriers" (id, room, x, z, hp, maxHp, broken, readyToFix, spawnable), "map spawner"
// (waveNumber, spawned, active, total, interval, running), "map guards" (id, x, z, level, shown,
// firing, target, damage, fireRate, lastFired, outfit), "map traps" (id, x, z, unlocked,
// charged, striking, damage, spikeY, recharge), "map pads" (id, x, z, active, partner, open, gateUp,
// gateY, trigger, transferring), "map pedestals" (weapon, name, price, x, z, active, state,
// modelShown, shown, inside), and "spawn <kind> <x> <z> [barrier]"
// (a zombie of that kind, by name or index, from the pool at (x, z), sent to smash that
// barrier or, without one, after the player; for tests). Each answers one JSON object with
// stable keys; without a map in the scene they answer an error saying so.
#include "console/Console.h"

namespace holdout {

void RegisterBaseCommands(Console& console);

}  // namespace holdout

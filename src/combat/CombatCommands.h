#pragma once
// Console commands of the player and its weapons: player (state), weapon (the equipped gun:
// multipliers, damage, rate, target, pool), weapon equip <id> and skin equip <id> (store the
// id, then equip, as the inventory does), and the zombies' (ZombieCommands.h). Each answers
// one JSON object with stable keys; with no player in the scene the player's answer an error
// saying so.
#include "console/Console.h"

namespace holdout {

void RegisterCombatCommands(Console& console);

}  // namespace holdout

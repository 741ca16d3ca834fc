#pragma once
// Console commands of the game as a whole: `game` (the state a player sees: level,
// environment, in a level, paused, currencies, the player, the wave, the barriers, the open
// modal panel) and `play` (presses the play button as a finger would).
#include "console/Console.h"

namespace holdout {

void RegisterGameCommands(Console& console);

}  // namespace holdout

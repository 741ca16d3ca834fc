#pragma once
// Console commands of the zombies on the field: "zombie list" (kind, state, hit points, place
// and barrier of every active zombie, in scene order) and "zombie kill <index>" (the full death
// of the zombie at that place of the list, as a lethal hit would).
#include "console/Console.h"

void RegisterZombieCommands(holdout::Console& console);

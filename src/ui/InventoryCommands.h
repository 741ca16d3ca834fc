#pragma once
// Console command `inventory`: whether the panel is open and on which tab, each weapon and
// skin with its stored state, its diamond price, whether it is the stored choice (equipped)
// and whether the player carries it now, and what the panel has on show.
#include "console/Console.h"

namespace holdout {

void RegisterInventoryCommands(Console& console);

}  // namespace holdout

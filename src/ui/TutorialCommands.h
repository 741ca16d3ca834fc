#pragma once
// Console command `tutorial`: whether the overlay runs, the step on show, the next step not
// yet done and every stored flag.
#include "console/Console.h"

namespace holdout {

void RegisterTutorialCommands(Console& console);

}  // namespace holdout

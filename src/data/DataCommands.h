#pragma once
// Console commands of the design data: content check.
#include "console/Console.h"

namespace holdout {

void RegisterDataCommands(Console& console);

}  // namespace holdout

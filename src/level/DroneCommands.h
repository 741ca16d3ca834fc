#pragma once
// Console command of the drone: drone (stored unlock, switched on, armed, position, the point
// it keeps to, target, and its gun's damage, rate and pool). One JSON object with stable keys;
// without a gameplay holding a drone it answers an error saying so.
#include "console/Console.h"

namespace holdout {

void RegisterDroneCommands(Console& console);

}  // namespace holdout

#pragma once
// Console commands that steer like a player: `walkto <x> <z>` holds the stick along a path on
// the navigation surface until the player arrives or a timeout passes, and answers where it
// stopped.
#include "console/Console.h"

namespace holdout {

class FrameStepper;

void RegisterBotCommands(Console& console, FrameStepper& stepper);

}  // namespace holdout

#pragma once
// Console commands of the services: ads (facade state), ads rewarded|interstitial
// <placement> (ask as a caller would), ads script <format> fail|complete|close, ads close
// (the close button), analytics (the calls recorded so far).
#include "console/Console.h"

namespace holdout {

void RegisterServicesCommands(Console& console);

}  // namespace holdout

#pragma once
// Console commands of the services: ads (facade state), ads rewarded|interstitial
// <placement> (ask as a caller would), analytics (the calls recorded so far).
#include "console/Console.h"

namespace holdout {

void RegisterServicesCommands(Console& console);

}  // namespace holdout

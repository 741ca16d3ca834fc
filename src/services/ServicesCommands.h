#pragma once
// Console commands of the services: ads (facade state), ads rewarded|interstitial
// <placement> (ask as a caller would), ads script <format> fail|complete|close, ads close
// (the close button), analytics [N] (the last calls and stored events), remote (the four
// remote values and where they came from).
#include "console/Console.h"

namespace holdout {

void RegisterServicesCommands(Console& console);

}  // namespace holdout

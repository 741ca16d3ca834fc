#pragma once
// Console command `offers`: each reward offer of the HUD (name, placement, shown, seconds
// left on its countdown, the reward it would grant, rewards granted, the button to click), the
// try-weapon state, the floating bonuses' shared cooldown and the interstitials asked for.
#include "console/Console.h"

namespace holdout {

void RegisterOfferCommands(Console& console);

}  // namespace holdout

#pragma once
// The three looks of an upgrade button: buyable, complete in this environment, or offered
// for a rewarded video because the player cannot afford it from the seventh level on.
#include <cstdint>

enum class UpgradeState : int32_t { Available = 0, Max = 1, Ads = 2 };

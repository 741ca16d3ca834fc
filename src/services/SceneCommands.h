#pragma once
// Console commands of the scenes and the start-up: scene (the active scene, the start-up's
// steps done, its loading bar and scene load, the app-open ad, internet and its overlay, the
// transition), scene load <name> (opens a scene at the end of the frame).
#include "console/Console.h"

namespace holdout {

void RegisterSceneCommands(Console& console);

}  // namespace holdout

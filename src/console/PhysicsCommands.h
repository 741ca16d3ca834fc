#pragma once
// Console commands that let the outside see physics and navigation:
// overlap, raycast, navpath, navinfo.
#include "console/Console.h"

namespace engine {
class Engine;
}

namespace holdout {

void RegisterPhysicsCommands(Console& console, engine::Engine& engine);

}  // namespace holdout

#pragma once
// Console commands that drive the interface and find objects: stick, touch, click, find.
#include "console/Console.h"

namespace engine {
class Engine;
}

namespace holdout {

void RegisterInputCommands(Console& console, engine::Engine& engine);

}  // namespace holdout

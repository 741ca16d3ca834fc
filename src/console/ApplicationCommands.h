#pragma once
// Console commands of the application services: app, reachability.
#include "console/Console.h"

namespace engine {
class Engine;
}

namespace holdout {

void RegisterApplicationCommands(Console& console, engine::Engine& engine);

}  // namespace holdout

#pragma once
// Console commands of the window: screenshot, overlay, render statistics.
#include "console/Console.h"

namespace engine {
class Engine;
}

namespace holdout {

void RegisterRenderCommands(Console& console, engine::Engine& engine);

}  // namespace holdout
